/*
 * Adds up frame time for a battle by joining the clock's updates while play runs and leaving them
 * while play is held. Start hooks app and menu messages, which turn pause keys on and off in
 * m_Paused; its change event reaches OnPauseChanged, where registration is decided. Stop undoes
 * the hooks and leaves the count readable.
 */
#include "run/battle_timer.h"

#include "core/time/chrono.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/pause_menu.h"
#include "ui/menus/menu_message.h"

BattleTimer::BattleTimer() {
    m_Paused.OnStateChanged += Bind(this, &BattleTimer::OnPauseChanged);
}

void BattleTimer::Start() {
    if (m_Started) return;
    ElapsedSeconds = 0;
    m_Started = true;
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleTimer::OnAppPause));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &BattleTimer::OnMenuOpened));
    MenuMessage::RegisterAction(MenuMessage::Type::Closed, Bind(this, &BattleTimer::OnMenuClosed));
    // m_Started must already be true here, or OnPauseChanged would refuse to register.
    OnPauseChanged(false);
}

void BattleTimer::Stop() {
    if (!m_Started) return;
    m_Started = false;
    // The keys are copied first because SwitchOff changes the set being walked. With m_Started
    // already false, releasing the last key cannot register the timer again.
    for (const int key : std::vector(m_Paused.Elements())) m_Paused.SwitchOff(key);
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &BattleTimer::OnAppPause));
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &BattleTimer::OnMenuOpened));
    MenuMessage::DeregisterAction(MenuMessage::Type::Closed, Bind(this, &BattleTimer::OnMenuClosed));
    // Covers a stop with no pause key held, where no state change has fired to deregister the
    // timer.
    OnPauseChanged(true);
}

int64_t BattleTimer::ElapsedMilliseconds() const {
    // The cast drops the fraction: 1.2345 seconds give 1234.
    return static_cast<int64_t>(ElapsedSeconds * 1000);
}

void BattleTimer::OnUpdate(double deltaTime) {
    ElapsedSeconds += deltaTime;
}

/// Counting is being registered with the clock; a stopped timer is never registered.
void BattleTimer::OnPauseChanged(bool paused) {
    const bool counts = m_Started && !paused;
    if (counts == m_Registered) return;
    m_Registered = counts;
    if (counts) {
        Chrono::Register(this, 0);
    } else {
        Chrono::Deregister(this);
    }
}

void BattleTimer::OnAppPause(const GameStateMessage::Pause& pause) {
    if (pause.Paused) {
        m_Paused.SwitchOn(PAUSE_SWITCH_APP);
    } else {
        m_Paused.SwitchOff(PAUSE_SWITCH_APP);
    }
}

/// The key that a menu of this kind holds while it is open, or -1.
int BattleTimer::PauseKeyOf(const GameMenu& menu) {
    if (dynamic_cast<const PauseMenu*>(&menu)) return PAUSE_SWITCH_GAME;
    if (dynamic_cast<const BattleCompleteMenu*>(&menu)) return PAUSE_SWITCH_BATTLE_COMPLETE;
    return -1;
}

void BattleTimer::OnMenuOpened(const GameMenu& menu) {
    if (const int key = PauseKeyOf(menu); key >= 0) m_Paused.SwitchOn(key);
}

void BattleTimer::OnMenuClosed(const GameMenu& menu) {
    if (const int key = PauseKeyOf(menu); key >= 0) m_Paused.SwitchOff(key);
}
