/*
 * Decides where a unit goes next and sends that move to its animation tree. The base class runs
 * the loop: `OnUpdate` first makes sure the target is still the one from `OnStart`, then either
 * searches for a move and sends it, or watches the sent one and now and then looks for a better.
 * The kinds differ in `FindMove`, which mostly puts a question to `MoveManager`, and in some cases
 * in `MoveRating`. A sent move is also reserved on the unit, where the searches of other units can
 * see it, until it is released or replaced.
 */
#include "combat/enemies/movement/request_move_track.h"

#include <cmath>

#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/vector_util.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using Core::Util::Vector2To3;
using Core::Util::Vector3To2;

QUOR_REGISTER(RequestMoveTrack) {
    QUOR_FIELDS(m_Priority, m_Flags, m_DestinationAndMoveMask);
}
QUOR_REGISTER(RequestPathToTargetMoveTrack) {
    QUOR_FIELDS(m_InnerRadius, m_OuterRadius, m_Arc, m_FallbackInnerRadius, m_FallbackOuterRadius, m_FallbackArc);
}
QUOR_REGISTER(RequestShootingPositionTrack) {
    QUOR_FIELDS(m_MinRange, m_MaxRange);
}
QUOR_REGISTER(RequestAggressiveMoveTrack) {
    QUOR_FIELDS(m_DistancePastTarget);
}
QUOR_REGISTER(RequestChargeMoveTrack) {
    QUOR_FIELDS(m_Max);
}
QUOR_REGISTER(RequestWanderMoveTrack) {
    QUOR_FIELDS(m_MaxRadius, m_MinRadius);
}
QUOR_REGISTER(RequestReflectedMoveTrack) {
    QUOR_FIELDS(m_MaxRandMovementDistance, m_MinRandMovementDistance, m_CollisionMask);
}
QUOR_ENUM(RequestAngledMoveTrack::DirectionChoice, TowardsPlayer, AwayFromPlayer);
QUOR_REGISTER(RequestAngledMoveTrack) {
    QUOR_FIELDS(m_MovementAngleCount, m_MovementOffsetAngle, m_MaxRandMovementDistance, m_MinRandMovementDistance,
                m_DestinationRandomOffset, m_ChanceToChooseDirection, m_DirectionChoice, m_DirectionArc, m_MinMoveDist,
                m_RotateLocally, m_OverrideMoveMask);
}
QUOR_ENUM(RequestDivingMoveTrack::SearchTarget, Player, Self);
QUOR_ENUM(SpiralGridSearchIterator::SearchOrder, Random, East, North, West, South);
QUOR_REGISTER(RequestDivingMoveTrack) {
    QUOR_FIELDS(m_MaxSearchRadius, m_MinSearchRadius, m_SearchTarget, m_SpiralSearchOrder);
}

// ---- The base ----

bool RequestMoveTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_MoveBehaviour = m_Unit->GetMovement();
    m_Intention = m_Unit->GetSharedComponent<CharacterIntention>();
    // All three are needed: the other methods use them without a check, and `Mask` reads the mask
    // at each search.
    return m_MoveBehaviour && m_Intention && m_DestinationAndMoveMask;
}

bool RequestMoveTrack::TryStart(const Ref<ActParams>& params) {
    return UnitTrack::TryStart(params) && m_Unit->GetTarget();
}

void RequestMoveTrack::OnStart() {
    // The target is fixed here for the whole run, and search, rating and params all refer to it.
    // Resetting the stamp makes the first update compare targets instead of relying on a look from
    // an earlier run.
    m_Move = nullptr;
    m_Target = m_Unit->GetTarget();
    m_TargetSeen = BaseTargetingBehaviour::NO_TARGET_STAMP;
    m_TimeSlice = GetTimeSlices();
}

MoveCollision RequestMoveTrack::Mask() const {
    return m_DestinationAndMoveMask->Mask();
}

void RequestMoveTrack::DebugWarning(std::string_view what) const {
    if (QuorDebugOptions::DrawPathfinding.IsSet()) Core::DebugUtil::Warning(m_Unit->Name(), what);
}

bool RequestMoveTrack::SendMove(const Ref<UnitMove>& move) {
    // Flags go on before sending, so that the receiver already sees them.
    for (const UnitMove::Flag flag : m_Flags) move->AddFlag(flag);
    const Ref<MoveParams> params = New<MoveParams>(*m_Unit, move, m_Priority, m_Target);
    // A refused send changes nothing here: no place is reserved, and a move sent earlier stays the
    // one being watched.
    if (!m_Intention->SendParams(params)) return false;
    m_Unit->ReserveMove(move);
    m_Move = params;
    return true;
}

void RequestMoveTrack::FinishMove() {
    if (!m_Move) return;
    // Gives up the reserved place, so that it no longer blocks others. With `m_Move` cleared, the
    // next update goes through `UpdateIdle` and may send another move.
    if (m_Unit) m_Unit->ReleaseMove(*m_Move->GetMove());
    m_Move = nullptr;
}

bool RequestMoveTrack::OnUpdate(float) {
    // While no unit's target has changed and nothing has been destroyed, the answer of the last look stands.
    const uint64_t stamp = BaseTargetingBehaviour::TargetStamp();
    if (stamp != m_TargetSeen) {
        const Ref<CombatUnit> current = m_Unit->GetTarget();
        // Losing either target counts as a change, just like a different ID. The track ends rather
        // than carrying on toward the old target.
        if (!m_Target || !current || m_Target->GetID() != current->GetID()) {
            DebugWarning(" RequestMoveTrack.OnUpdate() Target changed");
            return false;
        }
        m_TargetSeen = stamp;
    }
    return m_Move ? UpdateSentMove() : UpdateIdle();
}

bool RequestMoveTrack::UpdateSentMove() {
    const Ref<UnitMove>& reserved = m_Unit->GetReservedMove();
    // An empty reservation is no conflict, only a different move is. `m_Move` is dropped without
    // `FinishMove`, since the reservation now belongs to whatever replaced it.
    if (reserved && reserved->GetID() != m_Move->GetMove()->GetID()) {
        m_Move = nullptr;
        DebugWarning(" RequestMoveTrack.OnUpdate() Move ID does not match, something else took control?");
        return false;
    }
    switch (m_Move->GetState()) {
        // A processed move frees its place but keeps the track running, ready for the next one; an
        // interrupted or finished one ends the track.
        case ActParams::State::Processed: FinishMove(); return true;
        case ActParams::State::Interrupted:
        case ActParams::State::Finished: return false;
        default: break;
    }
    // Searching is costly, so a better move is sought only at every so many updates: with 3 slices
    // the counter goes 2, 1, 0 and the third update searches. Zero or fewer slices turn this off,
    // and the first move is then kept.
    if (GetTimeSlices() <= 0 || --m_TimeSlice > 0) return true;
    m_TimeSlice = GetTimeSlices();
    const Ref<UnitMove> better = FindMove();
    if (!better) return true;
    const Vector2 currentEnd = m_Move->GetMove()->GetEndPos();
    const float apart = engine::Magnitude(better->GetEndPos() - currentEnd);
    // Practically the same end point; sending it again would only restart the walk.
    if (apart < 0.01f) return true;
    const Vector2 here = Vector3To2(m_Unit->GetPosition());
    const Vector2 target = m_Target->GetDesitination2();
    // Both ends are rated from where the unit is now, not from where the old move began, so ground
    // already covered does not count against the old move.
    const float oldRating = MoveRating(here, currentEnd, target);
    const float newRating = MoveRating(here, better->GetEndPos(), target);
    // Lower is better. On a tie the new move is taken.
    if (oldRating < newRating) return true;
    if (QuorDebugOptions::DrawPathfinding.IsSet()) {
        Core::DebugUtil::Warning("RequestMoveTrack.OnUpdate() Found a better move ", Concat(oldRating), " old rating ",
                                 Concat(newRating), " new rating ", Concat(apart), " ", m_Unit->Name());
    }
    if (SendMove(better) && QuorDebugOptions::DrawPathfinding.IsSet()) {
        Core::DebugUtil::Warning(m_SceneObject->Name(), " Found better move ",
                                 Concat(static_cast<float>(engine::Time::Elapsed())));
    }
    return true;
}

bool RequestMoveTrack::UpdateIdle() {
    // Waits, without ending, while the unit still moves or its intention does not allow an action
    // of this priority.
    if (m_Unit->IsMoving() || !m_Intention->AllowAction(m_Priority)) return true;
    const Ref<UnitMove> move = FindMove();
    if (!move) {
        DebugWarning(" RequestMoveTrack.OnUpdate() Couldn't find a valid move");
        return false;
    }
    // The unit already stands at the answer, to within 0.01 on the ground, so the track ends
    // without sending anything.
    if (Core::Util::SqrDistanceXZ(move->GetEndPos3(), m_Unit->GetPosition()) < 0.01f * 0.01f) return false;
    // The result may be ignored: after a refusal `m_Move` is still null, so the next update comes
    // back here and searches anew.
    SendMove(move);
    return true;
}

Ref<UnitMove> RequestMoveTrack::FindMove() {
    // A band 1 to 2 from the target is tried first, then one from 0 to 10, both with an arc of
    // 180. The memo spares a repeated search the candidates that are still blocked.
    return MoveManager::RequestCombatMove(*m_Unit, m_Target, Mask(), 1, 2, 180, 0, 10, 180, &m_Searched);
}

float RequestMoveTrack::MoveRating(Vector2 current, Vector2 move, Vector2 target) const {
    // The length of the way to the target by the move's end. From (0, 0) to a target at (10, 0),
    // an end at (5, 0) rates 10 and one at (5, 5) about 14.1, so detours lose.
    return engine::Magnitude(current - move) + engine::Magnitude(move - target);
}

// ---- The kinds ----

Ref<UnitMove> RequestPathToTargetMoveTrack::FindMove() {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    // The ranges are read from the stats at every search, so a changed stat takes effect at the
    // next one. They are part of the question that the memo compares, so an answer for the old
    // ranges is not reused.
    return MoveManager::RequestCombatMove(*m_Unit, m_Target, Mask(), m_InnerRadius.GetValue(stats),
                                          m_OuterRadius.GetValue(stats), m_Arc.GetValue(stats),
                                          m_FallbackInnerRadius.GetValue(stats), m_FallbackOuterRadius.GetValue(stats),
                                          m_FallbackArc.GetValue(stats), &m_Searched);
}

Ref<UnitMove> RequestShootingPositionTrack::FindMove() {
    return MoveManager::RequestShootingPosition(*m_Unit, m_Target, m_MinRange.Value(), m_MaxRange.Value(), Mask(),
                                                &m_Blocked);
}

float RequestShootingPositionTrack::MoveRating(Vector2 current, Vector2 move, Vector2) const {
    // Only the nearness to the unit counts, as any position found already has a free line to the
    // target. The square is enough because ratings are only compared with each other: an end 3
    // away (9) beats one 4 away (16).
    return engine::SqrMagnitude(current - move);
}

namespace {

/// A straight move of the unit whose ray and end both use the mask.
Ref<UnitMove> RayMove(CombatUnit& unit, Vector3 direction, float maxDistance, float minDistance, MoveCollision rayMask,
                      MoveCollision endMask) {
    Vector2 end;
    // The masks are separate: the first limits how far the ray gets, the second decides where the
    // unit may stop. `end` is used only on success.
    if (!MoveManager::RequestMoveByRay(end, unit, direction, maxDistance, minDistance, rayMask, endMask))
        return nullptr;
    return New<UnitMove>(unit, end.x, end.y);
}

} // namespace

Ref<UnitMove> RequestAggressiveMoveTrack::FindMove() {
    if (!m_Target) return nullptr;
    Vector3 direction = Core::Util::VectorXZ(m_Target->GetPosition() - m_Unit->GetPosition());
    // Normalizes `direction` in place and gives the length it had. A target 6 away with 2 past it
    // asks for a move of 8, through the target if the mask allows.
    const float distance = Core::Util::NormalizeXZ(direction);
    return RayMove(*m_Unit, direction, distance + m_DistancePastTarget, EnemyMoveBehaviour::END_REACHED_TOLERANCE,
                   Mask(), Mask());
}

Ref<UnitMove> RequestChargeMoveTrack::FindMove() {
    if (!m_Target) return nullptr;
    Vector3 direction = Core::Util::VectorXZ(m_Target->GetPosition() - m_Unit->GetPosition());
    Core::Util::NormalizeXZ(direction);
    // The length is fixed, whatever the distance to the target: with a maximum of 10 and nothing
    // in the way, the charge ends 4 behind a target 6 away and 5 short of one 15 away.
    return RayMove(*m_Unit, direction, m_Max, EnemyMoveBehaviour::END_REACHED_TOLERANCE, Mask(), Mask());
}

Ref<UnitMove> RequestWanderMoveTrack::FindMove() {
    const MoveSearch search = MoveSearch::Of(*m_Unit, Mask());
    // Ten tries bound the search in a crowded room; after that it gives null, which ends an idle
    // track.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Sign and size are drawn for each axis, so offsets fill a square, not a circle: with a
        // maximum of 4 a corner lies about 5.7 away.
        const float signX = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
        const float x = engine::Random::Range(0.0f, m_MaxRadius);
        const float signZ = engine::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
        const float z = engine::Random::Range(0.0f, m_MaxRadius);
        Vector2 offset{signX * x, signZ * z};
        const float length = engine::Magnitude(offset);
        if (length < m_MinRadius) {
            // Too short an offset is stretched to the minimum: with a minimum of 2, (0.3, 0.4)
            // becomes (1.2, 1.6). A zero offset has no direction to stretch and would divide by
            // zero, so it gets a fixed one.
            offset = length > 0 ? offset / length * m_MinRadius : Vector2{0, m_MinRadius};
        }
        const Vector2 candidate = search.Position + offset;
        // Only the end point is tested, not the way to it.
        if (MoveManager::CheckPosition(candidate, search)) return New<UnitMove>(*m_Unit, candidate.x, candidate.y);
    }
    return nullptr;
}

Ref<UnitMove> RequestReflectedMoveTrack::FindMove() {
    if (!m_Target) return nullptr;
    // Without a maximum, 100 stands for as far as the ray gets.
    const float travel = m_MaxRandMovementDistance > 0
                             ? engine::Random::Range(m_MinRandMovementDistance, m_MaxRandMovementDistance)
                             : 100.0f;
    Vector3 start = m_Unit->GetPosition();
    Vector3 direction = m_MoveBehaviour->GetLastMovementForward();
    for (int pass = 0; pass < 3; ++pass) {
        engine::RaycastHit hit;
        engine::QueryFilter filter;
        filter.LayerMask = m_CollisionMask;
        // With no surface of the mask within 100 ahead there is nothing to bounce off, and so no
        // move.
        if (!engine::Physics::Raycast(start, direction, 100, filter, hit)) return nullptr;
        // Mirrors the direction at the surface: (0.6, 0, 0.8) against a normal of (-1, 0, 0) gives
        // (-0.6, 0, 0.8). Dropping the height can shorten the result, so it is normalized again
        // below.
        const Vector3 reflected = Core::Util::VectorXZ(direction - 2 * engine::Dot(direction, hit.Normal) * hit.Normal);
        Vector3 ground = reflected;
        Core::Util::NormalizeXZ(ground);
        Vector2 end;
        // A blocked reflection ends the search: a second try from the same spot would meet the same block.
        if (!MoveManager::RequestMoveByRay(end, *m_Unit, ground, travel, 0, Mask(), Mask())) return nullptr;
        const Vector3 end3 = Vector2To3(end, start.y);
        if (Core::Util::DistanceXZ(end3, start) > 0.0001f) return New<UnitMove>(*m_Unit, end.x, end.y);
        direction = Core::Util::VectorXZ(end3 - start, direction.y);
        start = end3;
    }
    return nullptr;
}

void RequestAngledMoveTrack::GatherChoices(float travel) {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    const int count = m_MovementAngleCount.GetValue(stats);
    const float offset = m_MovementOffsetAngle.GetValue(stats);
    const Vector3 reference = m_RotateLocally ? m_Unit->GetTransform()->Forward() : engine::Axis::Forward;
    const MoveCollision endMask = Mask();
    // The override applies to the way only; the end point must satisfy the track's own mask in
    // either case.
    const MoveCollision rayMask = m_OverrideMoveMask ? m_OverrideMoveMask->Mask() : endMask;
    const Vector2 origin = Vector3To2(m_Unit->GetPosition());
    for (int i = 0; i < count; ++i) {
        // Spreads the directions evenly over the circle: 4 angles with an offset of 45 give 45,
        // 135, 225 and 315 degrees. A count of zero skips the loop and leaves no choices.
        const float angle = offset + 360.0f / static_cast<float>(count) * static_cast<float>(i);
        // Turning toward the right of the reference: clockwise seen from above.
        const Vector2 direction = Core::Util::Rotate2D(Vector3To2(reference), -angle * engine::Deg2Rad);
        const float a = engine::Random::Range(-m_DestinationRandomOffset, m_DestinationRandomOffset);
        const float b = engine::Random::Range(-m_DestinationRandomOffset, m_DestinationRandomOffset);
        // The random shift moves the end point, which also changes direction and length, so both
        // are taken from `v` from here on.
        const Vector2 v = direction * travel + Vector2{a, b};
        const float length = engine::Magnitude(v);
        // A zero vector has no direction, and the division below would not be finite.
        if (length <= 0) continue;
        Vector2 end;
        if (MoveManager::RequestMoveByRay(end, *m_Unit, Vector2To3(v / length), length, 0.2f, rayMask, endMask)) {
            // Stores the distance actually reached, which an obstacle may have made shorter than
            // `length`; the minimum distance in `FindMove` is tested against it.
            m_Choices.push_back({v / length, engine::SqrMagnitude(end - origin), end});
        }
    }
}

void RequestAngledMoveTrack::FilterByDirection() {
    Vector3 toTarget = Core::Util::VectorXZ(m_Target->GetPosition() - m_Unit->GetPosition());
    Core::Util::NormalizeXZ(toTarget);
    Vector2 t = Vector3To2(toTarget);
    if (m_DirectionChoice == DirectionChoice::AwayFromPlayer) t = -t;
    // The arc is the full width of the cone, hence the half: an arc of 90 keeps directions within
    // 45 degrees of the wanted one, a dot product above about 0.707.
    const float limit = std::cos(m_DirectionArc * 0.5f * engine::Deg2Rad);
    // Goes backward so that an erase does not shift entries still to be visited, and stops at one
    // entry so that the list never runs empty. When no direction lies in the cone, the first
    // choice is what remains.
    for (size_t i = m_FilteredChoices.size(); i-- > 0 && m_FilteredChoices.size() > 1;) {
        if (!(engine::Dot(m_FilteredChoices[i].Direction, t) > limit)) {
            m_FilteredChoices.erase(m_FilteredChoices.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

Ref<UnitMove> RequestAngledMoveTrack::FindMove() {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    const float max = m_MaxRandMovementDistance.GetValue(stats);
    const float travel = max > 0 ? engine::Random::Range(m_MinRandMovementDistance.GetValue(stats), max) : 100.0f;
    m_Choices.clear();
    m_FilteredChoices.clear();
    GatherChoices(travel);
    if (m_Choices.empty()) return nullptr;
    // Filtering works on a copy, so that `m_Choices` stays whole as the fallback.
    m_FilteredChoices = m_Choices;
    if (m_MinMoveDist > 0.00001f) {
        for (size_t i = m_FilteredChoices.size(); i-- > 0;) {
            // Compares squares: with a minimum of 2, a squared distance of 3 is dropped. Unlike
            // the direction filter, this one may remove every entry.
            if (m_FilteredChoices[i].DistanceSqr < m_MinMoveDist * m_MinMoveDist) {
                m_FilteredChoices.erase(m_FilteredChoices.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // `FilterByDirection` uses the target unchecked and has nothing to choose with fewer than two
    // entries, so both are tested first.
    if (m_Target && m_FilteredChoices.size() >= 2 && engine::Random::Range(0.0f, 1.0f) < m_ChanceToChooseDirection) {
        FilterByDirection();
    }
    // If every choice was too short, a short move is still better than none. The pool cannot be
    // empty here, so the random index below is valid.
    const std::vector<Choice>& pool = m_FilteredChoices.empty() ? m_Choices : m_FilteredChoices;
    const Choice& pick = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pool.size())))];
    return New<UnitMove>(*m_Unit, pick.Position.x, pick.Position.y);
}

Ref<UnitMove> RequestDivingMoveTrack::FindMove() {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    const float maxRadius = m_MaxSearchRadius.GetValue(stats);
    const float minRadius = m_MinSearchRadius.GetValue(stats);
    // When the target is the chosen center but is gone, the search falls back to the unit's own
    // position.
    const Ref<CombatUnit> center = m_SearchTarget == SearchTarget::Self ? m_Unit : m_Target;
    const Vector3 middle = center ? center->GetPosition() : m_Unit->GetPosition();
    const MoveSearch search = MoveSearch::Of(*m_Unit, Mask());
    // The iterator is kept between searches and must be set up again before each one; the diameter
    // is twice the radius.
    m_Spiral.Initialize(2 * maxRadius, Tile(middle), m_SpiralSearchOrder);
    Vector2 found;
    if (MoveManager::TryGetColliderInGridRadius(found, middle, MoveCollision::Water, search, m_Spiral, maxRadius,
                                                minRadius, &m_Footprint)) {
        return New<UnitMove>(*m_Unit, found.x, found.y);
    }
    // With no water found, the answer is the spot where the unit stands. `UpdateIdle` takes that
    // as already there and ends the track without sending it.
    const Vector3 here = m_Unit->GetPosition();
    return New<UnitMove>(*m_Unit, here.x, here.z);
}
