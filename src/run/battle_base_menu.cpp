/*
 * Frees input and drives the hero's animation as a menu that pauses the action opens and closes.
 * Both steps look the hero up afresh, so one that is gone or has no animation tree costs just the
 * animation, while input is let through regardless.
 */
#include "run/battle_base_menu.h"

#include "combat/act/anim_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(BattleSubMenuBase) {
    type.Abstract();
}

namespace BattleMenuSteps {

namespace {

/// The main player's animation tree, when there is a main player with one.
Ref<AnimTreeBehaviour> MainPlayerTree() {
    Ref<CombatUnit> player;
    return GameUtil::TryGetMainPlayer(player) ? player->GetAnimController() : nullptr;
}

} // namespace

void Opened(const std::optional<std::string>& playNodeOnOpen) {
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    if (!playNodeOnOpen) return;
    if (const Ref<AnimTreeBehaviour> tree = MainPlayerTree()) tree->PlayNode(*playNodeOnOpen);
}

void Closed(const std::optional<std::string>& playNodeOnOpen, const std::optional<std::string>& playNodeOnClose) {
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    const Ref<AnimTreeBehaviour> tree = MainPlayerTree();
    if (!tree) return;
    // The closing node wins over the reset. With "InMenu" to open and no closing node the tree is
    // reset; with neither node it is left alone.
    if (playNodeOnClose) {
        tree->PlayNode(*playNodeOnClose);
    } else if (playNodeOnOpen) {
        tree->Reset();
    }
}

} // namespace BattleMenuSteps
