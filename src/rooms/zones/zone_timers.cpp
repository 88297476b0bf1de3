/*
 * Counts a timed zone wave down and shows the count on the battle HUD, with the two sides joined
 * through battle messages. A timer sends itself with `ZoneEnable` when initialised, and the widget
 * keeps that reference and polls it on each update. `RoomZoneTimer` needs `Setup` before
 * `Initialize` and then a `Tick` per frame; the untimed kind sends just the enable message, on
 * which the widget hides its countdown.
 */
#include "rooms/zones/zone_timers.h"

#include <cmath>

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "rooms/zones/zone_data.h"

QUOR_REGISTER(ZoneTimerHUDWidget) {
    QUOR_FIELDS(m_ZoneTimerContainer, m_ZoneCountdownText, m_OnZoneEnable, m_OnZonePreDisable, m_OnZoneDisable);
}

namespace Rooms {

namespace {
void RouteZone(BattleMessage::Type type, IZoneTimer& timer) {
    BattleMessage::Route(type, BattleMessage::ZoneStatusData{.ZoneTimer = Ref<IZoneTimer>(&timer)});
}
} // namespace

void RoomZoneTimer::Setup(const ZoneWave& zoneWave) {
    m_Duration = zoneWave.Duration();
    m_DisableOutroTime = zoneWave.DisableAnticTime();
}

// Puts back both flags as well as the time, so one timer object can serve wave after wave.
void RoomZoneTimer::Initialize() {
    m_Finished = false;
    m_Disabled = false;
    m_Timer = m_Duration;
    RouteZone(BattleMessage::Type::ZoneEnable, *this);
}

void RoomZoneTimer::Tick() {
    if (m_Finished) return;
    m_Timer -= engine::Time::DeltaTime();
    // `m_Disabled` keeps the message to one per wave. With a duration of 10 and a warning of 3 it
    // goes out on the first tick that leaves less than 3; with a warning of 0 it goes out in the
    // tick that finishes the timer.
    if (!m_Disabled && m_Timer < m_DisableOutroTime) {
        m_Disabled = true;
        RouteZone(BattleMessage::Type::ZoneDisable, *this);
    }
    if (m_Timer < 0) m_Finished = true;
}

void NullZoneTimer::Initialize() {
    RouteZone(BattleMessage::Type::ZoneEnable, *this);
}

} // namespace Rooms

void ZoneTimerHUDWidget::Awake() {
    for (const Ref<RizevController>& controller : {m_OnZoneEnable, m_OnZonePreDisable, m_OnZoneDisable})
        controller->Initialize(GetSceneObject());
    if (m_ZoneTimerContainer) m_ZoneTimerContainer->SetActive(false);
}

void ZoneTimerHUDWidget::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneEnable, Bind(this, &ZoneTimerHUDWidget::OnZoneEnable));
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneDisable, Bind(this, &ZoneTimerHUDWidget::OnZoneDisable));
}

void ZoneTimerHUDWidget::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::ZoneEnable, Bind(this, &ZoneTimerHUDWidget::OnZoneEnable));
    BattleMessage::DeregisterAction(BattleMessage::Type::ZoneDisable, Bind(this, &ZoneTimerHUDWidget::OnZoneDisable));
}

void ZoneTimerHUDWidget::OnZoneEnable(const BattleMessage::ZoneStatusData& data) {
    // Of the two timers only `RoomZoneTimer` counts down, so the timer's type decides whether the
    // countdown shows.
    m_IsTimed = static_cast<bool>(Cast<Rooms::RoomZoneTimer>(data.ZoneTimer));
    if (m_ZoneTimerContainer) m_ZoneTimerContainer->SetActive(m_IsTimed);
    m_ZoneTimer = data.ZoneTimer;
    m_OnZoneEnable->Play();
}

void ZoneTimerHUDWidget::OnZoneDisable(const BattleMessage::ZoneStatusData&) {
    m_OnZonePreDisable->Play();
    StartRoutine(PlayExitAnimation());
}

Routine ZoneTimerHUDWidget::PlayExitAnimation() {
    co_await engine::WaitSeconds(1);
    m_OnZoneDisable->Play();
}

void ZoneTimerHUDWidget::Update() {
    if (!m_ZoneTimer || !m_IsTimed || !m_ZoneCountdownText) return;
    // Whole seconds with the fraction cut: 3.9 shows 3, and the small overrun of the last tick,
    // such as -0.02, shows 0.
    m_ZoneCountdownText->SetText(std::to_string(static_cast<int>(std::trunc(m_ZoneTimer->Timer()))));
}

void ZoneTimerHUDWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnZoneEnable);
    controllers.push_back(m_OnZonePreDisable);
    controllers.push_back(m_OnZoneDisable);
}
