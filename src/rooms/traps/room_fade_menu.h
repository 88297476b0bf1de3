#pragma once

#include "ui/menus/menu_kinds.h"

/// Covers the screen while a run moves from one room to the next. Opening it does nothing beyond what its base and its
/// template do.
class RoomFadeMenu : public OverlayMenuT<NullMenuData> {
    QUOR_TYPE(RoomFadeMenu);

private:
    void OnOpen(const Ref<NullMenuData>&) override {}
};
