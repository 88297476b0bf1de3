/*
 * Chooses whom each unit attacks and records who attacks whom. UpdateTarget passes through a
 * series of gates, then AutoTarget scores each candidate that CanTarget admits, and the lowest
 * score wins: terms that attract are subtracted, distance is added. Subclasses add their terms on
 * top of the base score. SetTarget stores the choice and keeps the target's m_TargetingMe list in
 * step, which the scoring of allies reads back. Search tokens and the edition counters are static,
 * so all behaviours share them.
 */
#include "combat/enemies/targeting_behaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/move_collision.h"
#include "combat/space/circle_world_collider.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "game/game_util.h"

using Core::DebugUtil::Warning;

QUOR_REGISTER(BaseTargetingBehaviour) {
    QUOR_FIELDS(m_CanTargetMe, m_AutoRetarget);
}

QUOR_REGISTER(TargetingBehaviour) {
    QUOR_FIELDS(m_PerceptionRadius, m_StationaryStickyTargetWeight, m_AlliesTargetWeight);
}

QUOR_REGISTER(EnemyTargetingBehaviour) {
    QUOR_FIELDS(m_DistanceWeight, m_MaxDistance);
}

QUOR_REGISTER(PlayerTargetingBehaviour) {
    QUOR_FIELDS(m_LOSCollision, m_LOSWeight, m_PartialLOSWeight);
}

QUOR_ENUM(PriorityTarget::Weight, None, Flare, Taunt);

namespace {

float GameTime() {
    return static_cast<float>(engine::Time::Elapsed());
}

float Horizontal(Vector3 offset) {
    return std::sqrt(offset.x * offset.x + offset.z * offset.z);
}

} // namespace

void PriorityTarget::Init(int unitID, Weight weight) {
    // Each use of a slot takes a new id, so an id kept from an earlier use does not match the
    // record that now fills the slot.
    m_ID = s_NextID++;
    m_UnitID = unitID;
    m_Weight = weight;
}

std::string PriorityTarget::ToString() const {
    return IsValid() ? Concat(std::to_string(m_ID), "-", engine::EnumName(m_Weight)) : std::string("INVALID");
}

// Takes the first free record; the records are not added to when all are in use. One unit may hold
// several, and their weights add up. Null or a full set gives INVALID_ID, which
// ClearTargetPriority ignores, so a caller can pass the result back unchecked.
int PriorityTargets::SetTargetPriority(const CombatUnit* unit, PriorityTarget::Weight weight) {
    if (!unit) return PriorityTarget::INVALID_ID;
    for (PriorityTarget& record : m_PriortyTargets) {
        if (record.IsValid()) continue;
        record.Init(unit->GetID(), weight);
        AddWeight(record);
        return record.GetID();
    }
    Core::DebugUtil::Error("PriorityTargets.SetTargetPriority() Ran out of targeting priorites");
    return PriorityTarget::INVALID_ID;
}

void PriorityTargets::ClearTargetPriority(int id) {
    if (id == PriorityTarget::INVALID_ID) return;
    for (PriorityTarget& record : m_PriortyTargets) {
        if (!record.IsValid() || record.GetID() != id) continue;
        // The weight must come off first, while the record still names its unit and weight.
        RemoveWeight(record);
        record.Invalidate();
    }
}

// None stands for all weights here, not for records of weight None.
void PriorityTargets::ClearAllTargetPriorities(PriorityTarget::Weight weight) {
    for (PriorityTarget& record : m_PriortyTargets) {
        if (!record.IsValid()) continue;
        if (weight != PriorityTarget::Weight::None && record.GetWeight() != weight) continue;
        RemoveWeight(record);
        record.Invalidate();
    }
}

void PriorityTargets::Reset() {
    for (PriorityTarget& record : m_PriortyTargets) record.Invalidate();
    m_UnitWeights.clear();
}

int PriorityTargets::FindPriority(const CombatUnit& unit) const {
    const int* sum = FindValue(m_UnitWeights, unit.GetID());
    return sum ? *sum : 0;
}

void PriorityTargets::AddWeight(const PriorityTarget& record) {
    if (!record.IsValid()) return;
    int& sum = m_UnitWeights[record.GetUnitID()];
    sum += static_cast<int>(record.GetWeight());
    Core::DebugUtil::Log("PriorityTargets.AddWeight() ", std::to_string(record.GetUnitID()), " ", std::to_string(sum));
}

void PriorityTargets::RemoveWeight(const PriorityTarget& record) {
    const auto found = m_UnitWeights.find(record.GetUnitID());
    if (found == m_UnitWeights.end()) {
        return Core::DebugUtil::Error("PriorityTargets.RemoveWeight() No weight for unit ",
                                      std::to_string(record.GetUnitID()));
    }
    const int sum = found->second - static_cast<int>(record.GetWeight());
    Core::DebugUtil::Log("PriorityTargets.RemoveWeight() ", std::to_string(record.GetUnitID()), " ",
                         std::to_string(sum));
    if (sum == 0) {
        // Dropping a sum of zero keeps ids of units without weight from gathering in the map.
        // FindPriority answers 0 for a missing unit, so the result is the same.
        m_UnitWeights.erase(found);
    } else {
        m_UnitWeights[record.GetUnitID()] = sum;
    }
}

bool BaseTargetingBehaviour::LogsScores() {
    return QuorDebugOptions::LogsTargeting.IsSet() || QuorDebugOptions::LogsTargetSwitch.IsSet() ||
           QuorDebugOptions::LogsTargetSelected.IsSet();
}

void BaseTargetingBehaviour::WriteDebugTerm(std::string_view term, float score) const {
    m_DebugString += Concat(term, engine::ToString(score), "\n");
}

// One static count serves all behaviours, so a token taken here leaves fewer full searches for the
// others. A refusal leaves the count as it was.
bool BaseTargetingBehaviour::GetToken() {
    if (s_Tokens < 2) return false;
    --s_Tokens;
    return true;
}

void BaseTargetingBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    ++s_AimEdition;
    // The start value of the count that SetTargetable raises and lowers; above zero means
    // targetable.
    m_Targetable = m_CanTargetMe ? 1 : 0;
}

// Changes when SetTarget changes a target and also when the count of destroyed objects moves,
// since a target can vanish without a call to SetTarget. A cached result is current while the
// stamp it was made under still matches.
uint64_t BaseTargetingBehaviour::TargetStamp() {
    return s_TargetEdition + engine::DestroyedCount();
}

void BaseTargetingBehaviour::Update() {
    // The slice counts calls of Update, not seconds.
    if (m_TimeSlice > 0) --m_TimeSlice;
}

// The gates run from cheap to costly: a near-zero time step, a forced search, a valid target that
// is to be kept, a quick target, the time slice, and last the shared token. A full search costs a
// token only when all the earlier gates let it through.
void BaseTargetingBehaviour::UpdateTarget() {
    if (!m_Active || std::abs(engine::Time::DeltaTime()) < 0.00001f) return;
    // A forced search skips the kept target, the quick target, the slice and the token. The flag
    // is used up by it, but survives frames in which the behaviour is inactive or time stands
    // still.
    if (std::exchange(m_ForceNextUpdate, false)) {
        m_TimeSlice = TIME_SLICE;
        return SetTarget(AutoTarget());
    }
    if (!m_AutoRetarget && m_Target && GameUtil::IsValidTarget(*m_Target)) return;
    if (const Ref<CombatUnit> quick = QuickTarget()) return SetTarget(quick);
    if (m_TimeSlice > 0) return;
    if (!GetToken()) {
        // A crowded fight refuses the same unit frame after frame: it says so once for each stretch of refusals,
        // and all units together say it at most once a second, with the count of those held back.
        // The line is worded into a text that keeps its room, so that a steady crowded fight allocates nothing.
        static Core::DebugUtil::LogRateLimit limit(1);
        static std::string line;
        int held = 0;
        // The flag is set before the limiter is asked. A unit already in a stretch of refusals
        // therefore never reaches the limiter, and one that the limiter holds back stays silent
        // for the rest of its stretch.
        if (std::exchange(m_Skipped, true) || !limit.Allow(held)) return;
        line = m_Unit ? m_Unit->Name() : Name();
        line += " BaseTargetingBehaviour.UpdateTarget() Too many units updating targeting, we're getting skipped ";
        engine::FormatArg(GameTime()).AppendTo(line);
        if (held > 0) {
            line += " (and ";
            engine::FormatArg(held).AppendTo(line);
            line += " more since the last)";
        }
        return Core::DebugUtil::detail::WriteWarning(line);
    }
    // Ends the stretch of refusals, so the next one can be reported again.
    m_Skipped = false;
    // Set whatever the search finds, so a unit without candidates also waits out a slice before
    // its next unforced full search.
    m_TimeSlice = TIME_SLICE;
    SetTarget(AutoTarget());
}

// Returns the candidate with the lowest score, or null when there is none; passing that null to
// SetTarget drops the current target.
Ref<CombatUnit> BaseTargetingBehaviour::AutoTarget() {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return nullptr;
    const std::vector<Ref<CombatUnit>>& units = manager->GetUnitList();
    // The candidates are read in place: the list does not change while they are scored, and only the chosen one is
    // taken as a reference.
    const CombatUnit* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    m_LogsScores = LogsScores();
    // Opens the look: until it is reset below, footings that are read are also stored for the
    // later terms of the same search.
    m_Look = {.Looking = true};
    // Its own side is read once for every candidate: no unit changes sides while they are scored.
    const bool otherSidesOnly = TargetsOtherSidesOnly();
    const Team mine = otherSidesOnly && m_Unit ? m_Unit->GetTeam() : Team{};
    // Without a unit there is no side to compare with, so no candidate is scored.
    const size_t count = otherSidesOnly && !m_Unit ? 0 : units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = units[i];
        if (!unit || (otherSidesOnly && unit->GetTeam() == mine) || !CanTarget(*unit)) continue;
        if (m_LogsScores) m_DebugString += Concat("Calculate priority for ", unit->Name(), "\n");
        const float score = CalculateTargetPriority(*unit);
        DebugTerm("Final priority: ", score);
        // On a tie the later unit in the list wins: scores of 5, 3 and 3 choose the third.
        if (score <= bestScore) {
            bestScore = score;
            best = unit.Get();
        }
    }
    m_Look = {};
    const Ref<CombatUnit> chosen(const_cast<CombatUnit*>(best));
    if (std::exchange(m_LogsScores, false)) LogEvaluation(chosen);
    return chosen;
}

// Stores the footing only during a look. Outside one, units may move between calls, so a stored
// position would go stale.
BaseTargetingBehaviour::Footing BaseTargetingBehaviour::ReadMyFooting() const {
    const Footing mine{m_Unit->GetPosition(), m_Unit->GetExtents().x};
    if (m_Look.Looking) {
        m_Look.Mine = mine;
        m_Look.HasMine = true;
    }
    return mine;
}

BaseTargetingBehaviour::Footing BaseTargetingBehaviour::ReadFootingOf(const CombatUnit& unit) const {
    const Footing theirs{unit.GetPosition(), unit.GetExtents().x};
    if (m_Look.Looking) {
        // There is room for one candidate only, which is enough because candidates are scored one
        // after another; m_Look.Candidate tells whose footing it is.
        m_Look.Theirs = theirs;
        m_Look.Candidate = &unit;
    }
    return theirs;
}

void BaseTargetingBehaviour::LogEvaluation(const Ref<CombatUnit>& chosen) {
    // The text is taken out even if nothing gets written, so that it does not grow from search to
    // search.
    const std::string lines = std::exchange(m_DebugString, {});
    // This runs before SetTarget, so GetTarget still gives the old target. With LogsTargetSwitch
    // set, a search that keeps its target writes nothing, even if LogsTargeting is set as well.
    const Ref<CombatUnit> current = GetTarget();
    const bool switched = chosen && (!current || current->GetID() != chosen->GetID());
    const char* heading = nullptr;
    if (QuorDebugOptions::LogsTargetSwitch.IsSet()) {
        if (switched) heading = ".AutoTarget() Switched target</color> ";
    } else if (QuorDebugOptions::LogsTargeting.IsSet()) {
        heading = ".AutoTarget() Kept target</color> ";
    }
    if (!heading) return;
    const auto name = [](const Ref<CombatUnit>& unit) { return unit ? unit->Name() : std::string("none"); };
    Core::DebugUtil::Log("<color=blue>", Name(), " ", TypeName(), heading, engine::ToString(GameTime()), "\n", lines,
                         name(current), " >>> ", name(chosen));
}

float BaseTargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    const Ref<TargetingBehaviour>& targeting = unit.GetTargeting();
    const float score = targeting ? targeting->GetBasePriority() : 0;
    DebugTerm("base ", score);
    return score;
}

void BaseTargetingBehaviour::SetTarget(const Ref<CombatUnit>& target) {
    const Ref<CombatUnit> previous = GetTarget();
    // Choosing the same unit again must not run OnSetTarget, which would move the acquired
    // position that the sticky term measures from.
    if (target && previous && target->GetID() == previous->GetID()) return;
    if (previous && previous->GetTargeting()) {
        for (Weak<BaseTargetingBehaviour>& entry : previous->GetTargeting()->m_TargetingMe) {
            // The entry is cleared, not erased, so the other entries keep their places and the
            // slot can be filled again below.
            if (entry == this) entry = nullptr;
        }
    }
    OnSetTarget(target, previous);
    m_Target = target;
    ++s_AimEdition;
    ++s_TargetEdition;
    if (!target || !target->GetTargeting()) return;
    std::vector<Weak<BaseTargetingBehaviour>>& list = target->GetTargeting()->m_TargetingMe;
    // Reuses a slot whose behaviour left or was destroyed before the list grows. With the slots A,
    // empty, B, a new one takes the middle.
    for (Weak<BaseTargetingBehaviour>& entry : list) {
        if (!entry) {
            entry = this;
            return;
        }
    }
    list.emplace_back(this);
}

void BaseTargetingBehaviour::OnDestroy() {
    // The lists that name it read it as gone from now on.
    ++s_AimEdition;
}

int BaseTargetingBehaviour::GetTargetingMeCount() const {
    int count = 0;
    for (const Weak<BaseTargetingBehaviour>& entry : m_TargetingMe) count += entry ? 1 : 0;
    return count;
}

// Stops at the first entry that reaches the count, where GetTargetingMeCount reads the whole list.
// For a count of 2 over live, empty, live, it falls to 1, skips the empty slot and reaches 0 at
// the third.
bool BaseTargetingBehaviour::IsTargetedByAtLeast(int count) const {
    if (count <= 0) return true;
    for (const Weak<BaseTargetingBehaviour>& entry : m_TargetingMe) {
        if (entry && --count == 0) return true;
    }
    return false;
}

// Requests are counted, so each false needs its own true. From 1, two calls with false give -1;
// one true gives 0, which is still not targetable, and the second restores 1.
void BaseTargetingBehaviour::SetTargetable(bool targetable) {
    if (targetable) {
        if (++m_Targetable > 1) {
            Core::DebugUtil::Error(m_Unit ? m_Unit->Name() : Name(), " TargetingBehaviour.SetTargetable() Ref count ",
                                   std::to_string(m_Targetable), " is greater than 1 ", engine::ToString(GameTime()));
        }
    } else {
        --m_Targetable;
    }
    if (m_Targetable <= 0) StopTargetingMe();
}

void BaseTargetingBehaviour::StopTargetingMe() {
    // Walks a copy, because a behaviour that changes its target writes to m_TargetingMe. Lock
    // holds each behaviour for the length of its call.
    for (const Weak<BaseTargetingBehaviour>& entry : std::vector(m_TargetingMe)) {
        if (const Ref<BaseTargetingBehaviour> targeting = entry.Lock()) targeting->ClearTarget();
    }
}

void BaseTargetingBehaviour::BlackList(const CombatUnit& unit) {
    // Listing a unit again replaces its earlier end time, so the duration starts anew.
    m_BlackList[unit.GetID()] = GameTime() + BLACK_LIST_DURATION;
    Core::DebugUtil::Log(Name(), " Blacklisting ", unit.Name(), " until ", engine::ToString(GameTime()), " ",
                         engine::ToString(BLACK_LIST_DURATION));
}

bool BaseTargetingBehaviour::FindInBlackList(const CombatUnit& unit) const {
    const float* until = FindValue(m_BlackList, unit.GetID());
    if (!until) return false;
    const float now = GameTime();
    // The end time itself still counts as listed: with an end of 12, a unit is on the list at 12
    // and off it at 12.1. An expired entry stays in the map and simply no longer matches.
    if (now > *until) {
        Core::DebugUtil::Log(Name(), " Off blacklist ", unit.Name(), " until ", engine::ToString(now), " > ",
                             engine::ToString(*until));
        return false;
    }
    Core::DebugUtil::Log(Name(), " On blacklist ", unit.Name(), " until ", engine::ToString(now), " < ",
                         engine::ToString(*until));
    return true;
}

void BaseTargetingBehaviour::SetActive(bool active) {
    m_Active = active;
    if (!active) ClearTarget();
}

void TargetingBehaviour::OnSetTarget(const Ref<CombatUnit>&, const Ref<CombatUnit>&) {
    // Where this unit stood when it took the target; the sticky term checks how far it has moved
    // since.
    if (m_Unit) m_TargetAquiredPosition = m_Unit->GetPosition();
}

bool TargetingBehaviour::CanTarget(const CombatUnit& unit) const {
    if (!m_Unit || unit.GetTeam() == m_Unit->GetTeam() || !GameUtil::IsValidTarget(unit)) return false;
    // As `GameUtil::UnitsInRange`, not precise, on the footings that the look has read already.
    const Footing theirs = FootingOf(unit);
    const Footing mine = MyFooting();
    const float x = theirs.Position.x - mine.Position.x;
    const float z = theirs.Position.z - mine.Position.z;
    // The reach runs from edge to edge, with a small tolerance. Extents of 0.5 each and a radius
    // of 10 give 11.01, so centres 11 apart are in range. Comparing squares saves the root.
    const float bound = theirs.Extent + mine.Extent + m_PerceptionRadius + 0.01f;
    return x * x + z * z < bound * bound && BaseTargetingBehaviour::CanTarget(unit);
}

float TargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    float score = BaseTargetingBehaviour::CalculateTargetPriority(unit);
    // As the lowest score wins, a negative priority draws attackers and a positive one turns them
    // away.
    score += static_cast<float>(m_Priorities.GetPriority(unit));
    DebugTerm("priority targets ", score);
    // Others attack it when one targeting has it as its target, or two when one of them is this one.
    int others = 1;
    if (m_Target && m_Target->GetID() == unit.GetID()) {
        ++others;
        const Vector3 offset = MyFooting().Position - m_TargetAquiredPosition;
        const float squared = offset.x * offset.x + offset.z * offset.z;
        // The bonus for the current target holds only while the unit stands still near where it
        // took the target; once it has moved away, the target competes on equal terms.
        if (!m_Unit->IsMoving() && squared < CLEAR_STICKY_THRESHOLD * CLEAR_STICKY_THRESHOLD) {
            score -= m_StationaryStickyTargetWeight;
            DebugTerm("sticky targeting ", score);
        }
    }
    if (const Ref<TargetingBehaviour>& targeting = unit.GetTargeting();
        targeting && targeting->IsTargetedByAtLeast(others)) {
        score -= m_AlliesTargetWeight;
        DebugTerm("allies targeting ", score);
    }
    return score;
}

float EnemyTargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    // As `GameUtil::DistanceBetweenUnits`, never negative, on the footings that the look has read already.
    const Footing mine = MyFooting();
    const Footing theirs = FootingOf(unit);
    const Vector3 offset = mine.Position - theirs.Position;
    const float distance =
        std::max(std::sqrt(offset.x * offset.x + offset.z * offset.z) - mine.Extent - theirs.Extent, 0.0f);
    // Beyond m_MaxDistance, extra distance no longer counts. Centres 10 apart with extents of 1
    // and 0.5 leave 8.5; a maximum of 6 and a weight of 2 then add 12.
    const float score =
        TargetingBehaviour::CalculateTargetPriority(unit) + m_DistanceWeight * std::min(distance, m_MaxDistance);
    DebugTerm("distance ", score);
    return score;
}

void PlayerTargetingBehaviour::Update() {
    const Ref<MoveBehaviour> movement = m_Unit ? m_Unit->GetMovement() : nullptr;
    // A moving unit looks for better targets; one that stands still, or has no movement, keeps its
    // target for as long as it is valid.
    m_AutoRetarget = movement && movement->CurrentSpeed() > 0.00001f;
    TargetingBehaviour::Update();
}

float PlayerTargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    float score = TargetingBehaviour::CalculateTargetPriority(unit);
    const Vector3 root = unit.GetRootPosition();
    // Measured from where the unit is heading, not from where it stands, and not held at zero: a
    // target 1 away from the destination, with extents of 0.5 and 1, adds -0.5.
    score += Horizontal(root - m_Unit->GetDesitination()) - m_Unit->GetExtents().x - unit.GetExtents().x;
    DebugTerm("distance ", score);
    if (!m_LOSCollision) return score;
    Ref<CircleWorldColliderDirector> colliders;
    if (!Director::TryGet(colliders)) return score;
    const Vector3 hero = m_Unit->GetRootPosition();
    Vector3 toHero = hero - root;
    const float length = glm::length(toHero);
    // Coinciding positions have no direction, and dividing by their length would spoil the score.
    if (length > 0.00001f) toHero /= length;
    const Vector3 side = glm::cross(toHero, Vector3{0, 1, 0});
    const float radius = unit.ColliderState() ? unit.ColliderState()->ControllerRadius() : 0;
    const MoveCollision mask = m_LOSCollision->Mask();
    // Tests one line to each side of the target's collider. Both free earns the full bonus, one
    // free the partial bonus, none free nothing. With a radius of 0 the two lines coincide, so the
    // partial case cannot arise.
    const int blocked = (colliders->CheckLineCollisions(hero, root + side * radius, mask) ? 1 : 0) +
                        (colliders->CheckLineCollisions(hero, root - side * radius, mask) ? 1 : 0);
    if (blocked == 0) {
        score -= m_LOSWeight;
        DebugTerm("los ", score);
    } else if (blocked == 1) {
        score -= m_PartialLOSWeight;
        DebugTerm("los partial ", score);
    }
    return score;
}

void PlayerTargetingBehaviour::DodgeTarget(Vector3 direction) {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!m_Unit || !manager) return;
    // A zero direction stays zero, as normalizing it would divide by zero.
    const Vector3 aim = glm::length(direction) > 0 ? glm::normalize(direction) : direction;
    const Vector3 hero = m_Unit->GetRootPosition();
    Ref<CombatUnit> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    std::string lines;
    UnitQuery& query = manager->GetQuery();
    query.SetEnemy(m_Unit->GetTeam());
    query.ValidTarget();
    // Walks a copy of the results, so the loop does not depend on the storage of the manager's
    // query.
    for (const Ref<CombatUnit>& enemy : std::vector(query.Query(-1))) {
        if (!enemy) continue;
        Vector3 offset = enemy->GetRootPosition() - hero;
        float distance = glm::length(offset);
        if (distance < 0.00001f) {
            distance = 0.00001f;
        } else {
            offset /= distance;
        }
        // The allowed angle widens as the enemy gets nearer. An extent of 0.5 plus the margin of
        // 0.5 gives 45 degrees at distance 1, but about 5.7 at distance 10.
        const float halfAngle = glm::degrees(std::atan((enemy->GetExtents().x + 0.5f) / distance));
        const float dot = glm::dot(aim, offset);
        const float angle = glm::degrees(std::acos(std::clamp(dot, -1.0f, 1.0f)));
        lines += Concat(enemy->Name(), " ", engine::ToString(angle), " < ", engine::ToString(halfAngle), " ",
                        engine::ToString(distance), "\n");
        // The larger cosine is the smaller angle, so this admits enemies within their half angle;
        // the angle in degrees above serves only the log. Among those admitted the nearest wins,
        // and the later one on a tie.
        if (dot > std::cos(glm::radians(halfAngle)) && distance <= nearestDistance) {
            nearestDistance = distance;
            nearest = enemy;
        }
    }
    Warning(Name(), " PlayerTargetingBehaviour.DodgeTarget()\n", lines);
    // With no enemy along the direction, the current target stays.
    if (nearest) SetTarget(nearest);
}
