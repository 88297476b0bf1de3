#pragma once

#include <string>
#include <string_view>

/// Marks a registered static function without parameters for the cheat menu's "Debug Functions" page, beside the
/// function in its class's registration:
///
///     QUOR_REGISTER(DebugHUD) { QUOR_METHOD(ShowHUD).Mark(DebugMethodAttribute("Debug HUD/Toggle HUD")); }
struct DebugMethodAttribute {
    static constexpr std::string_view DefaultCategory = "Default";

    /// "Category/Label" names both; any other text is the label, in the default category.
    explicit DebugMethodAttribute(std::string_view label, bool closeCheatMenu = false);
    DebugMethodAttribute(std::string category, std::string label, bool closeCheatMenu = false)
        : Category(std::move(category)), Label(std::move(label)), CloseCheatMenu(closeCheatMenu) {}

    std::string Category;
    std::string Label;
    bool CloseCheatMenu = false;
};
