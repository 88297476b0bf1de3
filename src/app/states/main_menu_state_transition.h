#pragma once

#include "app/states/game_state_transition.h"

class AccountBattleState;

/// The context of a request for `MainMenu` at the end of a run.
struct MainMenuFromBattleContext : virtual Object {
    /// The run as it was finished.
    Ref<AccountBattleState> BattleState;
};

/// Loads the hub's scenes and opens its menus.
class MainMenuStateTransition : public GameStateTransition {
public:
    explicit MainMenuStateTransition(GameState state) : GameStateTransition(state) {}

    ABMBase::BackgroundDownloadMode GetBackgroundDownloadMode() const override {
        return ABMBase::BackgroundDownloadMode::AllBundles;
    }
    engine::ThreadPriority GetThreadPriority() const override { return engine::ThreadPriority::BelowNormal; }

private:
    Routine OnLoad(Ref<Object> stateChangeData) override;
    Routine OnFinish(Ref<Object> stateChangeData) override;

    void OpenMenus();
    /// After a dungeon run, the dungeon menu of the dungeon that the run came from; false when the run was another,
    /// or its rows are gone.
    bool OpenDungeonMenuAfterDungeonRun();
};
