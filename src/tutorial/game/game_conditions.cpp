#include "tutorial/game/game_conditions.h"

#include "app/states/game_state_manager.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(GameStateTutorialCondition) {
    QUOR_FIELDS(m_State);
}
QUOR_REGISTER(MenuOpenTutorialCondition) {
    QUOR_FIELDS(m_MenuType);
}

bool GameStateTutorialCondition::Evaluate() {
    return HasFlag(GameStateManager::GetGameState(), m_State);
}

bool MenuOpenTutorialCondition::Evaluate() {
    const engine::Type* type = m_MenuType.Value();
    return type && MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen(*type);
}
