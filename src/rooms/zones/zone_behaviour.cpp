/*
 * Turns standing on a press zone into periodic rewards for the main player. SetUp supplies the
 * kind and its period, then Initialize ties the zone to a press zone and restarts the timer. After
 * that, each Update reads the press zone's switch, runs the enter or exit step when the state
 * changes, and lets the stay advance the timer, drain the ring and push the reward. Battle
 * messages separately drive the intro and exit animations. The paths that end a stay clear
 * m_IsEntered before OnZoneExit, so one stay sends one exit record.
 */
#include "rooms/zones/zone_behaviour.h"

#include <algorithm>

#include "analytics/model/analytics_message.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "liveops/events/ui/event_battle_complete_menu.h"
#include "rooms/encounters/encounter_director.h"
#include "rooms/puzzles/room_item_switch.h"
#include "rooms/zones/zone_data.h"
#include "rooms/zones/zone_settings.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(ZoneRingBehaviour) {}
QUOR_REGISTER(ZoneBehaviour) {
    QUOR_FIELDS(m_DefaultTriggerState, m_ZoneTriggerAnimatorController, m_ZoneIntroOutroAnimatorController,
                m_ZonePreExitAnimatorController, m_FXLocator, m_ZoneRingBehaviour);
}

namespace {
/// The fill never shows quite full, so that a fresh zone reads as counting.
constexpr float MAX_FILL = 0.97f;

// Without an encounter director this is false, so zones run as if the room had begun.
bool RoomNotBegun() {
    const auto encounter = Director::Get<EncounterDirector>();
    return encounter && !encounter->HasRoomBegun();
}
} // namespace

// The ring.

void ZoneRingBehaviour::Awake() {
    // The renderer is optional: without a material SetFill does nothing and Fill reads 0.
    m_MeshRenderer = GetComponent<engine::MeshRenderer>();
    if (m_MeshRenderer) m_RingMaterial = m_MeshRenderer->GetMaterial();
}

void ZoneRingBehaviour::Initialize(const Rooms::RoomItemSwitchPressZone& pressZone) {
    // The longer side sets the scale, so a press zone of 3 by 5 gives a ring scaled to 5.
    const auto size = static_cast<float>(std::max(pressZone.Width(), pressZone.Length()));
    GetTransform()->SetLocalScale(Vector3{size});
    SetFill(1);
}

void ZoneRingBehaviour::SetFill(float value) {
    if (m_RingMaterial) m_RingMaterial->SetFloat(m_Fill, value);
}

float ZoneRingBehaviour::Fill() const {
    return m_RingMaterial ? m_RingMaterial->GetFloat(m_Fill) : 0;
}

// The zone.

void ZoneBehaviour::Awake() {
    // Both references are used later without a null check, so a zone lacking either stops here.
    if (!m_ZoneRingBehaviour)
        throw engine::InvalidOperationException("[ZoneBehaviour] No ZoneRingBehaviour is attached to " +
                                                GetSceneObject()->Name());
    if (!m_FXLocator)
        throw engine::InvalidOperationException("[ZoneBehaviour] No FXLocator is attached to " +
                                                GetSceneObject()->Name());
    m_FXLocator->SetActive(false);
}

void ZoneBehaviour::OnEnable() {
    // Kept until the zone is destroyed, so that a zone the spawner has put away still hears the timer.
    if (std::exchange(m_Subscribed, true)) return;
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneEnable, Bind(this, &ZoneBehaviour::OnZoneEnable));
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneDisable, Bind(this, &ZoneBehaviour::OnZoneDisable));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &ZoneBehaviour::OnMenuOpened));
}

void ZoneBehaviour::OnMenuOpened(const Ref<GameMenu>& menu) {
    // A run that ends with the hero in a zone reports her leaving it.
    if (Cast<EventBattleCompleteMenu>(menu) && std::exchange(m_IsEntered, false)) OnZoneExit();
}

void ZoneBehaviour::OnDisable() {
    // A zone put away at the end of its wave, with the hero in it, reports her stay.
    if (std::exchange(m_IsEntered, false)) OnZoneExit();
}

void ZoneBehaviour::OnDestroy() {
    if (!std::exchange(m_Subscribed, false)) return;
    // These must bind the same object and methods as OnEnable, so a handler added there needs its
    // counterpart here.
    BattleMessage::DeregisterAction(BattleMessage::Type::ZoneEnable, Bind(this, &ZoneBehaviour::OnZoneEnable));
    BattleMessage::DeregisterAction(BattleMessage::Type::ZoneDisable, Bind(this, &ZoneBehaviour::OnZoneDisable));
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &ZoneBehaviour::OnMenuOpened));
}

void ZoneBehaviour::SetUp(const ZoneRewardData& data) {
    // Reused for another wave: the stay in its last place ends, under its old kind.
    if (std::exchange(m_IsEntered, false)) OnZoneExit();
    m_ZoneSettings = data.ZoneSettings();
    m_DurationPerPeriod = data.DurationPerPeriod();
}

// Call SetUp first, because the record sent at the end carries m_ZoneSettings. The press zone must
// not be null. Time counted on a former press zone is dropped here, while leaving and re-entering
// the same one keeps it.
void ZoneBehaviour::Initialize(int waveNum, const Ref<Rooms::RoomItemSwitchPressZone>& pressZone) {
    if (const auto units = CombatUnitManager::Get()) m_Player = units->GetMainPlayer();
    m_CurrentRoomItemSwitchPressZone = pressZone;
    pressZone->AddArtGameObject(GetSceneObject());
    m_Timer = 0;
    m_FXLocator->SetActive(true);
    m_ZoneRingBehaviour->Initialize(*pressZone);
    for (TrapEffectAnimatorController* controller :
         {&m_ZoneTriggerAnimatorController, &m_ZoneIntroOutroAnimatorController, &m_ZonePreExitAnimatorController})
        controller->OnInitialize(*GetSceneObject());
    m_WaveNum = waveNum;
    RouteAnalytics(false, 0, 0);
}

bool ZoneBehaviour::GetTriggerState() const {
    // With the default of false, a switched-on press zone means entered; a default of true inverts
    // that. Having no press zone gives the same answer as a switched-on one.
    if (!m_CurrentRoomItemSwitchPressZone || m_CurrentRoomItemSwitchPressZone->SwitchedOn())
        return !m_DefaultTriggerState;
    return m_DefaultTriggerState;
}

void ZoneBehaviour::Update() {
    if (RoomNotBegun()) return;
    if (m_Player && m_Player->GetHealth() && !m_Player->GetHealth()->IsDead()) {
        SetSwitchState(GetTriggerState());
        // Runs even when the hero is outside, since the ring's visibility must follow the stack
        // limit either way. The switch state is settled first, so the update of entry already
        // counts towards the stay.
        OnZoneStay();
    } else if (std::exchange(m_IsEntered, false)) {
        OnZoneExit();
    }
}

void ZoneBehaviour::SetSwitchState(bool on) {
    // Update calls this each time, so an unchanged state must return here or the enter step would
    // keep resetting the stay's totals.
    if (on == m_IsEntered) return;
    m_IsEntered = on;
    if (on)
        OnZoneEnter();
    else
        OnZoneExit();
}

void ZoneBehaviour::OnZoneEnter() {
    m_ZoneTriggerAnimatorController.OnStart();
    m_ZoneTimeSinceEnter = 0;
    m_ZoneRewardCollectCount = 0;
}

void ZoneBehaviour::OnZoneExit() {
    m_ZoneTriggerAnimatorController.OnStop();
    RouteAnalytics(true, m_ZoneTimeSinceEnter, m_ZoneRewardCollectCount);
}

void ZoneBehaviour::OnZoneStay() {
    const bool limit = m_ZoneSettings && m_ZoneSettings->IsStackLimitReached();
    m_ZoneRingBehaviour->GetSceneObject()->SetActive(!limit);
    if (limit || !m_IsEntered || !m_ZoneSettings) return;
    const float step = engine::Time::DeltaTime();
    m_ZoneTimeSinceEnter += step;
    m_Timer += step;
    // With a period of 4, a timer of 1 shows 0.75, while 0.05 gives 0.9875 and is cut to 0.97. The
    // lower bound covers a timer that has run past the period.
    m_ZoneRingBehaviour->SetFill(std::clamp(1 - m_Timer / m_DurationPerPeriod, 0.0f, MAX_FILL));
    if (m_Timer < m_DurationPerPeriod) return;
    // Subtracting keeps the overshoot: with a period of 2, a timer of 2.03 goes on from 0.03. An
    // update pays at most once, so a timer of 5 drops to 3 and the next counted update pays again.
    m_Timer -= m_DurationPerPeriod;
    m_ZoneSettings->PushProcessToUnit(*m_Player);
    // Only rewards whose amount was displayed are counted, so the total can be lower than the
    // number of pushes.
    if (m_ZoneSettings->TryDisplayFloatValuePresentation(GetTransform())) ++m_ZoneRewardCollectCount;
    m_ZoneTriggerAnimatorController.OnTick();
}

void ZoneBehaviour::OnZoneEnable(const BattleMessage::ZoneStatusData&) {
    m_ZoneIntroOutroAnimatorController.OnStart();
    m_ZonePreExitAnimatorController.OnStop();
}

void ZoneBehaviour::OnZoneDisable(const BattleMessage::ZoneStatusData&) {
    m_ZonePreExitAnimatorController.OnStart();
    // A zone that is put away still receives this message, so the routine starts only on an active
    // one.
    if (IsActiveAndEnabled()) StartRoutine(PlayExitAnimation());
}

Routine ZoneBehaviour::PlayExitAnimation() {
    // Gives the pre-exit animation a second before the controller started by OnZoneEnable is
    // stopped.
    co_await engine::WaitSeconds(1);
    m_ZoneIntroOutroAnimatorController.OnStop();
}

void ZoneBehaviour::RouteAnalytics(bool exit, float seconds, int count) {
    AnalyticsMessage::ZoneBehvaviourAnalytics record;
    record.ZoneSettings = m_ZoneSettings;
    record.SecondsSinceEnter = seconds;
    record.RewardCollectCount = count;
    AnalyticsMessage::Route(exit ? AnalyticsMessage::Type::ZoneExit : AnalyticsMessage::Type::ZoneInitialize, record);
}
