/*
 * Decides when a trap goes off: each trigger's TryTrigger is polled, and answers whether to fire
 * and which unit, if any, caused it. The timed triggers first count down, then ask
 * TryTriggerInternal, which the contact triggers answer with a unit query around the trap. Their
 * enter and exit phase calls show and stop the effect that marks the trap. The player box and the
 * switch keep no timer and test the current state on each poll, while the set passes the poll on
 * to its entries.
 */
#include "rooms/traps/trap_triggers.h"

#include <cmath>

#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "fx/effects/fx_manager.h"
#include "rooms/traps/room_item_trap.h"
#include "run/chapter_director.h"

namespace {

/// A warning or indicator under the trap, sized as a hit box of that radius; owned by the trap, never timed out.
Ref<Core::FXInstance> SpawnOnTrap(const Ref<engine::SceneObject>& prefab, Trap& trap, float radius) {
    if (!prefab) return nullptr;
    const Ref<Core::FXInstance> instance =
        Core::FXManager::Spawn(prefab, trap.GetTransform(), true, false, Ref<Object>(&trap));
    if (instance) instance->Scale(FXScaleSource::HitBox, Vector3(radius));
    return instance;
}

/// Counts a positive timer down by the frame: false while it stays positive, and `ranOut` on the update that ends it.
bool CountDown(float& timer, bool& ranOut) {
    ranOut = false;
    // A timer that is already at zero or below gives true without `ranOut`, so the end of a
    // countdown is reported once. The timer falls by one frame's time per call, so it keeps real
    // seconds only if polled once a frame.
    if (timer <= 0) return true;
    timer -= engine::Time::DeltaTime();
    ranOut = timer <= 0;
    return ranOut;
}

void StopGracefully(Ref<Core::FXInstance>& instance) {
    if (instance) instance->Stop();
    instance = nullptr;
}

} // namespace

// Timed.

void TrapTriggerTimed::OnInitialize() {
    m_Timer = m_StartTime;
    // CountDown never reports the end of a timer that starts at zero or below, so the phase has to
    // be entered here.
    if (m_StartTime <= 0) OnEnterPhase();
}

bool TrapTriggerTimed::TryTrigger(Ref<CombatUnit>& triggerer) {
    bool ranOut = false;
    if (!CountDown(m_Timer, ranOut)) {
        triggerer = nullptr;
        return false;
    }
    if (ranOut) OnEnterPhase();
    if (!TryTriggerInternal(triggerer)) return false;
    // With a repeat of 2, the phase ends now and is entered again when the 2 seconds run out. With
    // zero or less, the phase stays open and the next poll tries again at once.
    m_Timer = m_Looping;
    if (m_Looping > 0) OnExitPhase();
    return true;
}

// Contact.

Ref<CombatUnit> TrapTriggerContact::EvaluateHit() {
    const auto manager = CombatUnitManager::Get();
    if (!manager) return nullptr;
    const Vector3 position = m_Trap->GetTransform()->Position();
    // The radius is worked out from the trap's stats on each evaluation.
    const float radius = m_Radius.GetValue(m_Trap->Stats());
    if (QuorDebugOptions::DrawHitBoxes.IsSet())
        Core::DebugUtil::DrawCircle(position + engine::Axis::Up * 0.1f, radius, Color::Red);
    UnitQuery& query = manager->GetQuery();
    query.ValidTarget();
    // Team::None leaves the query without a team filter.
    if (m_IgnoresTeam != Team::None) query.SetEnemy(m_IgnoresTeam);
    query.SetCollisionType(UnitQuery::CollisionType::Root);
    query.SetRadius(radius, position);
    query.SetMovementStates(m_AllowHitStates);
    // One unit is enough to set off the trap, so the query stops at a single result.
    const auto& found = query.Query(1);
    return found.empty() ? nullptr : found.front();
}

bool TrapTriggerContact::TryTriggerInternal(Ref<CombatUnit>& triggerer) {
    triggerer = EvaluateHit();
    return triggerer != nullptr;
}

void TrapTriggerContact::OnEnterPhase() {
    m_AOEFXInstance = SpawnOnTrap(m_AOEIndicatorFXPrefab, *m_Trap, m_Radius.GetValue(m_Trap->Stats()));
}

void TrapTriggerContact::OnExitPhase() {
    StopGracefully(m_AOEFXInstance);
}

bool TrapTriggerContactSingle::TryTriggerInternal(Ref<CombatUnit>& triggerer) {
    // The first unit found is kept and returned by later polls without a new query, even if it has
    // left the radius.
    if (!m_Triggerer) m_Triggerer = EvaluateHit();
    triggerer = m_Triggerer;
    return triggerer != nullptr;
}

// Timed single.

void TrapTriggerTimedSingle::OnInitialize() {
    m_Timer = m_Delay;
    // The trap's expiry is given the same delay as the countdown.
    m_Trap->ExpireInSeconds(m_Delay);
    OnEnterPhase();
}

bool TrapTriggerTimedSingle::TryTrigger(Ref<CombatUnit>& triggerer) {
    bool ranOut = false;
    if (!CountDown(m_Timer, ranOut)) {
        triggerer = nullptr;
        return false;
    }
    // This is the second entry after the one in OnInitialize, so the effect is spawned afresh when
    // the delay ends. A delay of zero or less gets only the first.
    if (ranOut) OnEnterPhase();
    if (!TryTriggerInternal(triggerer)) return false;
    // The timer is not set again, so later polls go straight to TryTriggerInternal.
    OnExitPhase();
    return true;
}

void TrapTriggerTimedSingle::OnEnterPhase() {
    // The warning shown while the delay ran ends before the next one starts.
    StopGracefully(m_FXInstance);
    m_FXInstance = SpawnOnTrap(m_FXPrefab, *m_Trap, m_FXRadius.GetValue(m_Trap->Stats()));
}

void TrapTriggerTimedSingle::OnExitPhase() {
    StopGracefully(m_FXInstance);
}

// Player box.

bool TrapTriggerPlayerAABB::TryTrigger(Ref<CombatUnit>& triggerer) {
    triggerer = nullptr;
    const auto director = Director::Get<ChapterDirector>();
    if (!director) return false;
    if (m_PostEncounterOnly && director->RoomState() != RoomStates::Post) return false;
    const auto manager = CombatUnitManager::Get();
    Ref<CombatUnit> player;
    if (!manager || !manager->TryGetMainPlayer(player)) return false;
    const Vector3 p = player->GetRootPosition();
    const Vector3 t = m_Trap->GetTransform()->Position();
    const float extent = player->GetExtents().x;
    // The player's x extent widens the box on both axes: with a width of 4 and an extent of 0.5,
    // the player counts up to and including 2.5 from the centre in x. Height is ignored.
    if (std::abs(p.x - t.x) > m_Width / 2 + extent || std::abs(p.z - t.z) > m_Length / 2 + extent) return false;
    triggerer = player;
    return true;
}

void TrapTriggerPlayerAABB::DrawGizmos(engine::SceneObject& object) {
    Core::DebugUtil::DrawRect(object.GetTransform()->Position(), m_Width / 2, m_Length / 2, Color::Green);
}

// Set.

void TrapTriggerSet::OnInitialize() {
    for (Ref<TrapTrigger>& entry : triggers) {
        // Each entry is replaced by its own instance before it is initialised, so timers and
        // effects are not kept in the source object. OnRelease destroys these instances.
        entry = Instantiate(entry);
        entry->Initialize(*m_Trap);
    }
}

bool TrapTriggerSet::TryTrigger(Ref<CombatUnit>& triggerer) {
    for (const Ref<TrapTrigger>& entry : triggers) {
        // The first entry to fire wins and supplies the triggerer. Entries after it are not polled
        // in that call, so their countdowns do not advance.
        if (entry->TryTrigger(triggerer)) return true;
    }
    triggerer = nullptr;
    return false;
}

void TrapTriggerSet::DrawGizmos(engine::SceneObject& object) {
    for (const Ref<TrapTrigger>& entry : triggers) {
        if (entry) entry->DrawGizmos(object);
    }
}

void TrapTriggerSet::OnRelease() {
    for (const Ref<TrapTrigger>& entry : triggers) {
        if (!entry) continue;
        // The entry releases what it holds before it is destroyed.
        entry->OnRelease();
        Destroy(entry);
    }
}

// Switch.

void TrapTriggerSwitch::OnInitialize() {
    // The animator is looked up only when both trigger names are set; otherwise it stays null and
    // UpdateAnimator does nothing.
    if (!m_OnAnimatorTrigger.empty() && !m_OffAnimatorTrigger.empty())
        m_Animator = m_Trap->GetSceneObject()->GetComponentInChildren<engine::Animator>();
}

void TrapTriggerSwitch::InitializeFromTrapRoomItem(Rooms::RoomItemTrap& roomItem) {
    m_Switch = Ref<Rooms::IRoomItemSwitch>(&roomItem);
    // The default state has to be known before UpdateAnimator, which compares against it.
    m_Default = roomItem.DefaultTriggerState();
    UpdateAnimator();
}

bool TrapTriggerSwitch::TryTrigger(Ref<CombatUnit>& triggerer) {
    triggerer = nullptr;
    const bool state = m_Switch && m_Switch->SwitchedOn();
    // The animator is told only of changes, while the returned state holds for as long as the
    // switch is on. No unit is ever named as the cause.
    if (state != m_On) {
        m_On = state;
        UpdateAnimator();
    }
    return state;
}

void TrapTriggerSwitch::UpdateAnimator() {
    if (!m_Animator) return;
    // The animation follows the difference from the default, not the state itself: a switch that
    // is on by default gets the off trigger while on, and the on trigger once switched off.
    // Resetting the opposite trigger first leaves only one of the two requested.
    const bool atDefault = m_On == m_Default;
    m_Animator->ResetTrigger(atDefault ? m_OnAnimatorTrigger : m_OffAnimatorTrigger);
    m_Animator->SetTrigger(atDefault ? m_OffAnimatorTrigger : m_OnAnimatorTrigger);
}

QUOR_REGISTER(TrapTriggerTimed) {
    QUOR_FIELDS(m_StartTime, m_Looping);
}

QUOR_REGISTER(TrapTriggerContact) {
    QUOR_FIELDS(m_Radius, m_IgnoresTeam, m_AllowHitStates, m_AOEIndicatorFXPrefab);
}

QUOR_REGISTER(TrapTriggerContactSingle) {}

QUOR_REGISTER(TrapTriggerTimedSingle) {
    QUOR_FIELDS(m_Delay, m_FXPrefab, m_FXRadius);
}

QUOR_REGISTER(TrapTriggerPlayerAABB) {
    QUOR_FIELDS(m_Width, m_Length, m_PostEncounterOnly);
}

QUOR_REGISTER(TrapTriggerSet) {
    QUOR_FIELDS(triggers);
}

QUOR_REGISTER(TrapTriggerSwitch) {
    QUOR_FIELDS(m_OnAnimatorTrigger, m_OffAnimatorTrigger);
}
