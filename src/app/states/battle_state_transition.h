#pragma once

#include "app/states/game_state_transition.h"

/// Loads the battle's scenes, seeds the run and opens its HUD. The state's context is the run's battle context.
class BattleStateTransition : public GameStateTransition {
public:
    explicit BattleStateTransition(GameState state) : GameStateTransition(state) {}

    /// The seed that a debug option forces, or else the run's own.
    static int32_t ChooseBaseSeed(int32_t chapterDirectorSeed);

    ABMBase::BackgroundDownloadMode GetBackgroundDownloadMode() const override;

protected:
    Routine OnLoad(Ref<Object> stateChangeData) override;
    Routine OnFinish(Ref<Object> stateChangeData) override;
};
