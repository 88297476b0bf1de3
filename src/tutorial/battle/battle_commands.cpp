/*
 * Tutorial commands that alter the battle while a step runs: Execute applies the change as the
 * step starts, and CleanUp undoes it or follows it up as the step ends. Their targets are looked
 * up at run time, and one that can't be found leaves the call without effect.
 */
#include "tutorial/battle/battle_commands.h"

#include "act/hosts/act_tree_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "run/npc/npc_manager.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(TutorialDisableBattleHudElementsCommand) {}
QUOR_REGISTER(TutorialRemoveNearNpcCommand) {
    QUOR_FIELDS(m_NpcToRemove);
}
QUOR_REGISTER(PauseReviveCountdownCommand) {}
QUOR_REGISTER(PlayVessaActTreeCommand) {
    QUOR_FIELDS(m_PlayNodeOnOpen, m_PlayNodeOnClose);
}

void TutorialDisableBattleHudElementsCommand::Execute() {
    if (!MenuManager::Instance()->TryGetMenu(m_Menu)) {
        Core::DebugUtil::Warning("BattleHudMenu can't be found");
        return;
    }
    m_Menu->DisableElementsForTutorial();
}

void TutorialDisableBattleHudElementsCommand::CleanUp() {
    // The exchange empties m_Menu as it hands the menu over, so a second CleanUp without a new
    // Execute does nothing.
    if (const auto menu = std::exchange(m_Menu, nullptr)) menu->EnableElementsForTutorial();
}

void TutorialRemoveNearNpcCommand::Execute() {
    if (!m_NpcToRemove.empty()) Director::GetOrCreate<NpcManager>()->RemoveNearNpc(m_NpcToRemove);
}

void PauseReviveCountdownCommand::Pause(bool pause) {
    Ref<BattleCompleteMenu> menu;
    if (!MenuManager::Instance()->TryGetMenu(menu)) {
        Core::DebugUtil::Error("[PauseReviveCountdownCommand] No Open BattleCompleteMenu found");
        return;
    }
    menu->PauseReviveCountdown(pause);
}

void PlayVessaActTreeCommand::Execute() {
    Ref<ActTreeBehaviour> tree;
    if (!m_PlayNodeOnOpen.empty() && GameUtil::TryGetMainPlayerComponent(tree)) tree->PlayNode(m_PlayNodeOnOpen);
}

void PlayVessaActTreeCommand::CleanUp() {
    Ref<ActTreeBehaviour> tree;
    if (!GameUtil::TryGetMainPlayerComponent(tree)) return;
    // The closing node takes precedence. Without one the tree is reset, but only if an opening
    // node was configured; with both names empty it is left alone.
    if (!m_PlayNodeOnClose.empty())
        tree->PlayNode(m_PlayNodeOnClose);
    else if (!m_PlayNodeOnOpen.empty())
        tree->Reset();
}
