#include "ui/menus/menu_kinds.h"

#include "engine/base/log.h"

void PopupMenu::BackgroundClick() {
    if (!CloseOnBackgroundClicked()) return;
    engine::Log::Info(Format("Background Clicked at [{0}] - [GearCollection]", TypeName()));
    CloseClicked();
}
