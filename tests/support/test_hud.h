#pragma once

#include "support/menu_test.h"
#include "ui/menus/menu_kinds.h"

class MovementStick;

/// A bare battle HUD: an overlay menu with the movement stick over its whole screen.
class TestHud : public OverlayMenuT<NullMenuData> {
    QUOR_TYPE(TestHud);

    void OnOpen(const Ref<NullMenuData>&) override {}
};

namespace test {

/// For `MenuTest::AddMenus`: the HUD, named "Hud".
inline constexpr const char* TEST_HUD = R"(
    /Hud: { template: "OverlayFrame", TestHud: { use: "$overlayMenu" },
            /SafeArea: { /Stick: { rect: "fill", Image: { Color: "#00000000" },
                                   MovementStick: { ThumbNib: "Nib", ThumbBase: "Base" }, InterceptInputBehaviour: {},
                                   /Base: { Image: { Color: "#ffffff40" } }, /Nib: { Image: {} } } } })";

/// The stick of the open HUD.
Ref<MovementStick> HudStick();

} // namespace test
