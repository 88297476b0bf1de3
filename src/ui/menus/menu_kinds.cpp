#include "ui/menus/menu_kinds.h"

#include "engine/base/log.h"

void PopupMenu::BackgroundClick() {
    // A second tap on what opened the popup lands on its shade before the player has seen it.
    if (MenuState() == State::Opening || !CloseOnBackgroundClicked()) return;
    engine::Log::Info(Format("Background Clicked at [{0}] - [GearCollection]", TypeName()));
    CloseClicked();
}
