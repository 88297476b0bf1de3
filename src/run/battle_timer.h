#pragma once

#include "core/messaging/state_switch.h"
#include "core/states/game_state_message.h"
#include "core/time/updatable.h"

class GameMenu;

/// Counts the scaled seconds of play while it is started, except while the app is in the background, the pause menu
/// is open or the battle-complete menu is. Main thread only.
class BattleTimer : public IUpdatable {
public:
    static constexpr int PAUSE_SWITCH_APP = 0;
    static constexpr int PAUSE_SWITCH_GAME = 1;
    static constexpr int PAUSE_SWITCH_BATTLE_COMPLETE = 2;

    BattleTimer();

    /// Begins again at 0, with no pause. Ignored while started.
    void Start();
    /// Keeps the count for reading.
    void Stop();
    bool IsStarted() const { return m_Started; }
    bool IsPaused() const { return m_Paused.State(); }

    double ElapsedSeconds = 0;
    int64_t ElapsedMilliseconds() const;

    void OnUpdate(double deltaTime) override;

private:
    void OnPauseChanged(bool paused);
    void OnAppPause(const GameStateMessage::Pause& pause);
    static int PauseKeyOf(const GameMenu& menu);
    void OnMenuOpened(const GameMenu& menu);
    void OnMenuClosed(const GameMenu& menu);

    bool m_Started = false;
    bool m_Registered = false;
    Core::StateSwitchT<int> m_Paused;
};
