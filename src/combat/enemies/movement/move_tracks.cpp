/*
 * Moves units while an animation node plays, in two ways. A walk takes the `UnitMove` from its
 * params in `OnStart`, hands it to the unit's `EnemyMoveBehaviour` and ends once that stops moving
 * or holds another move. A push turns distance and time into a speed, installs itself as the
 * unit's move provider and answers `GetVelocity` until it withdraws on end or interruption. The
 * player's track only switches settings on its own behaviour.
 */
#include "combat/enemies/movement/move_tracks.h"

#include "combat/act/lambda.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/player/player_move_behaviour.h"
#include "combat/projectiles/shooting/attack_projection.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "combat/units/unit_move.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

using Core::DebugUtil::Warning;

QUOR_REGISTER(MoveTrack) {
    QUOR_FIELDS(m_OverrideSpeed, m_Instant, m_UpdateRotation);
}
QUOR_REGISTER(MoveDistanceTrack) {
    QUOR_FIELDS(m_Distance, m_MoveDelay, m_Speed);
}
QUOR_REGISTER(MoveDistanceWithProjectionTrack) {
    QUOR_FIELDS(m_Projection, m_ProjectionHeight, m_ProjectTargetFX, m_Locator);
}
QUOR_REGISTER(MoveDistance2Track) {
    QUOR_FIELDS(m_Direction, m_Distance, m_Speed);
}
QUOR_REGISTER(MovePlayerTrack) {
    QUOR_FIELDS(m_SetRotationFromMove);
}

// ---- Walking a sent move ----

bool MoveTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_MoveBehaviour = Cast<EnemyMoveBehaviour>(m_Unit->GetMovement());
    return static_cast<bool>(m_MoveBehaviour);
}

void MoveTrack::OnStart() {
    m_Move = m_Params->GetMove();
    if (m_Move) {
        if (m_Instant) {
            m_Transform->SetPosition(m_Move->GetEndPos3());
        } else {
            m_MoveBehaviour->StartMoving(m_Move, m_UpdateRotation);
        }
    }
    // The modifier is the gap between the override and the base value: base 4 and override 6 add
    // 2. `RemoveSpeedOverride` needs the handle to take off this modifier and tests the same
    // condition, so zero or a negative override neither adds nor removes anything.
    if (m_OverrideSpeed > 0) {
        const Ref<AppliedStats> stats = m_Unit->Stats();
        m_SpeedStatHandle = stats->ModifyStat(CoreUnitStat::MoveSpeed, AppliedStatMod::ModType::Add,
                                              m_OverrideSpeed - stats->GetBaseFloat(CoreUnitStat::MoveSpeed),
                                              AppliedStatMod::ModSource::Track);
    }
}

bool MoveTrack::OnUpdate(float) {
    if (!m_Move) return false;
    const Ref<UnitMove> current = m_MoveBehaviour->GetMove();
    // Having no current move is not a mismatch; `IsMoving` then decides whether the track goes on.
    if (current && current->GetID() != m_Move->GetID()) {
        Warning(m_Unit->Name(), " MoveTrack.MoveTrack() Unit changed moves");
        return false;
    }
    return m_MoveBehaviour->IsMoving();
}

void MoveTrack::RemoveSpeedOverride() {
    if (m_OverrideSpeed > 0 && m_Unit) m_Unit->Stats()->RemoveMod(CoreUnitStat::MoveSpeed, m_SpeedStatHandle);
}

void MoveTrack::OnEnd() {
    if (m_Move) m_MoveBehaviour->StopMoving(*m_Move);
    RemoveSpeedOverride();
}

void MoveTrack::OnInterrupted() {
    if (m_Move) m_MoveBehaviour->InterruptMove(*m_Move);
    RemoveSpeedOverride();
}

// ---- Pushing a distance ----

namespace {

/// A push needs time to happen in; with none the speed would not be finite.
bool HasPushTime(float seconds, const CombatUnit& unit, std::string_view track) {
    if (seconds > Core::Util::EPSILON) return true;
    Warning(unit.Name(), " ", track,
            " has no time left to push in, so it does not push; its delay must be shorter "
            "than its duration");
    return false;
}

} // namespace

void MoveDistanceTrack::OnStart() {
    const Ref<AppliedStats> stats = m_Unit->Stats();
    // The delay is taken out of the scaled duration, so the whole distance has to fit in the rest:
    // distance 5, duration 1 and delay 0.5 give a speed of 10. Both stats are read once, so a
    // later change does not alter this push.
    m_Timer = m_MoveDelay.GetValue(stats);
    const float seconds = GetScaledDuration() - m_Timer;
    m_NoPush = !HasPushTime(seconds, *m_Unit, TypeName());
    m_Speed = m_NoPush ? 0 : m_Distance.GetValue(stats) / seconds;
}

bool MoveDistanceTrack::OnUpdate(float) {
    if (m_Timer > 0) {
        m_Timer -= DeltaTime();
        return true;
    }
    // Claimed again at every update after the delay, which replaces a provider set by something
    // else in between. The update that uses up the timer still returns above, so the push begins
    // one update later.
    if (!m_NoPush && m_Unit->GetMovement()) m_Unit->GetMovement()->SetMoveProvider(this);
    return true;
}

Vector3 MoveDistanceTrack::GetVelocity() {
    // The facing is read at every call, so the push bends with a unit that turns.
    return m_Unit->GetRootTransform()->Forward() * m_Speed;
}

void MoveDistanceTrack::ClearProvider() {
    const Ref<MoveBehaviour>& movement = m_Unit ? m_Unit->GetMovement() : nullptr;
    // Withdraws only while this track is still the provider; otherwise it would cut off a push
    // that has taken over since.
    if (movement && movement->GetMoveProvider() == Ref<IMoveProvider>(this)) movement->SetMoveProvider(nullptr);
}

void MoveDistanceWithProjectionTrack::OnStart() {
    // The base runs first, so that delay and speed are set even when there is no projection to
    // show.
    MoveDistanceTrack::OnStart();
    if (!m_Projection) return;
    m_ProjectionInstance = Instantiate(m_Projection);
    const Vector3 start = m_Locator ? m_Locator->GetLocator(*m_Unit)->Position() : m_Transform->Position();
    const Vector3 end = m_Transform->Position() + m_Transform->Forward() * m_Distance.GetValue(m_Unit->Stats());
    m_ProjectionInstance->Setup(m_Unit, start, end, m_ProjectTargetFX, m_ProjectionHeight, m_Unit->GetExtents().x);
}

// ---- Pushing along a direction ----

bool MoveDistance2Track::OnInitialize(const Ref<ActParams>& defaultParams) {
    // A track without a direction must not start, because `GetVelocity` uses it unchecked.
    return m_Direction && UnitTrack::OnInitialize(defaultParams);
}

void MoveDistance2Track::OnStart() {
    const float seconds = GetEndTime() - GetStartTime();
    if (!HasPushTime(seconds, *m_Unit, TypeName())) return;
    m_Speed = m_Distance.GetValue(m_Unit->Stats()) / seconds;
    if (m_Unit->GetMovement()) m_Unit->GetMovement()->SetMoveProvider(this);
}

Vector3 MoveDistance2Track::GetVelocity() {
    // The speed was worked out in unscaled time, so the time scale is applied here: distance 5
    // over 0.5 seconds is 10, and 20 at scale 2. The direction is evaluated at every call and may
    // change during the push.
    return m_Direction->Evaluate(*m_Params) * m_Speed * CurrentTimeScale();
}

void MoveDistance2Track::ClearProvider() {
    const Ref<MoveBehaviour>& movement = m_Unit ? m_Unit->GetMovement() : nullptr;
    if (movement && movement->GetMoveProvider() == Ref<IMoveProvider>(this)) movement->SetMoveProvider(nullptr);
}

// ---- The player ----

bool MovePlayerTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_MoveBehaviour = Cast<PlayerMoveBehaviour>(m_Unit->GetMovement());
    return static_cast<bool>(m_MoveBehaviour);
}

void MovePlayerTrack::OnStart() {
    m_MoveBehaviour->SetRotationFromMove(m_SetRotationFromMove);
    m_MoveBehaviour->SetMoving(true);
}

void MovePlayerTrack::OnEnd() {
    if (m_MoveBehaviour) m_MoveBehaviour->SetMoving(false);
}
