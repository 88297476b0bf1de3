#pragma once

#include "run/ui/battle_hud_menu.h"
#include "support/menu_test.h"

class MovementStick;

/// The battle HUD, as the tests of the hero's control open it.
using TestHud = BattleHUDMenu;

namespace test {

/// For `MenuTest::AddMenus`: a bare battle HUD, named "Hud", with the movement stick over its whole screen.
inline constexpr const char* TEST_HUD = R"(
    /Hud: { template: "OverlayFrame", BattleHUDMenu: { use: "$fullscreenMenu", Movement: "SafeArea/Stick" },
            /SafeArea: { /Stick: { rect: "fill", Image: { Color: "#00000000" },
                                   MovementStick: { ThumbNib: "Nib", ThumbBase: "Base" }, InterceptInputBehaviour: {},
                                   /Base: { Image: { Color: "#ffffff40" } }, /Nib: { Image: {} } } } })";

/// The stick of the open HUD.
Ref<MovementStick> HudStick();

} // namespace test
