#include "run/battle_base_menu.h"

#include "engine/reflect/register.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(BattleSubMenuBase) {
    type.Abstract();
}

namespace BattleMenuSteps {

void Opened(const std::optional<std::string>& playNodeOnOpen) {
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    // TODO(combat/units): play the node on the main player's animation tree, when there is a main player with one.
    static_cast<void>(playNodeOnOpen);
}

void Closed(const std::optional<std::string>& playNodeOnOpen, const std::optional<std::string>& playNodeOnClose) {
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    // TODO(combat/units): on the main player's animation tree, play the closing node when there is one, or else reset
    // the tree when an opening node was played.
    static_cast<void>(playNodeOnOpen);
    static_cast<void>(playNodeOnClose);
}

} // namespace BattleMenuSteps
