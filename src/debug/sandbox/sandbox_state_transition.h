#pragma once

#include "app/states/battle_state_transition.h"

/// Enters the sandbox: a battle in the sandbox chapter, over which the spawn menu opens.
class SandboxStateTransition : public BattleStateTransition {
public:
    SandboxStateTransition() : BattleStateTransition(GameState::Sandbox) {}

protected:
    Routine OnFinish(Ref<Object> stateChangeData) override;
};
