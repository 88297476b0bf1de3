#pragma once

#include "app/states/game_state.h"
#include "core/util/assets/serialized_type.h"
#include "tutorial/engine/tutorial_conditions.h"

/// Holds in a game state that has every flag of `m_State`; `None` always holds.
class GameStateTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(GameStateTutorialCondition);

public:
    bool Evaluate() override;

private:
    GameState m_State = GameState::None;
};

/// Holds while a menu of that type is open or opening.
class MenuOpenTutorialCondition : public TutSuite::Condition {
    QUOR_TYPE(MenuOpenTutorialCondition);

public:
    bool Evaluate() override;

private:
    SerializedType m_MenuType;
};
