/*
 * Lets the battle's own transition finish first, then opens the spawn menu, and the joystick
 * playtesting menu as well when its debug option is set.
 */
#include "debug/sandbox/sandbox_state_transition.h"

#include "core/options/quor_debug_options.h"
#include "debug/battle/joystick_playtesting_menu.h"
#include "debug/sandbox/pelmar_sandbox_spawn_menu.h"
#include "ui/menus/menu_manager.h"

Routine SandboxStateTransition::OnFinish(Ref<Object> stateChangeData) {
    co_await BattleStateTransition::OnFinish(stateChangeData);
    MenuManager::Instance()->OpenMenu<PelmarSandboxSpawnMenu>();
    if (QuorDebugOptions::JoystickPlaytesting.IsSet()) MenuManager::Instance()->OpenMenu<JoystickPlaytestingMenu>();
}
