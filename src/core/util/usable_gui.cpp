/*
 * Opens layout groups of the immediate-mode GUI and returns scope objects that close them. The
 * shorter `Use` overloads fill in a null style or the current tint, and the last one begins the
 * group before it returns the object that holds the matching end function. Local scopes are
 * destroyed in reverse order, so nested groups close from the inside out.
 */
#include "core/util/usable_gui.h"

#include <utility>

#include "engine/base/log.h"

using engine::Gui;
using engine::GuiLayout;
using engine::GuiStyle;

namespace MasterHarnvik::Editor {
namespace {

// The colour is in force just for the begin call; controls drawn inside the group get the caller's
// tint back.
void BeginTinted(void (*begin)(const GuiStyle*, const GuiLayout&), const GuiStyle* style, Color color,
                 const GuiLayout& layouts) {
    const Color previous = Gui::Tint();
    Gui::SetTint(color);
    begin(style, layouts);
    Gui::SetTint(previous);
}

} // namespace

UsableGUI::~UsableGUI() {
    try {
        // An exception that leaves a destructor would terminate the program, so it is logged here.
        Dispose();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
}

void UsableGUI::Dispose() {
    // The pointer is cleared before the call, so the destructor does nothing after an early
    // `Dispose`, even one that threw.
    if (const auto end = std::exchange(m_End, nullptr)) end();
}

UsableHorizontalGUI UsableHorizontalGUI::Use(const GuiLayout& layouts) {
    return Use(nullptr, layouts);
}

UsableHorizontalGUI UsableHorizontalGUI::Use(const GuiStyle* style, const GuiLayout& layouts) {
    return Use(style, Gui::Tint(), layouts);
}

UsableHorizontalGUI UsableHorizontalGUI::Use(const GuiStyle* style, Color color, const GuiLayout& layouts) {
    BeginTinted(Gui::BeginHorizontal, style, color, layouts);
    return {};
}

UsableVerticalGUI UsableVerticalGUI::Use(const GuiLayout& layouts) {
    return Use(nullptr, layouts);
}

UsableVerticalGUI UsableVerticalGUI::Use(const GuiStyle* style, const GuiLayout& layouts) {
    return Use(style, Gui::Tint(), layouts);
}

UsableVerticalGUI UsableVerticalGUI::Use(const GuiStyle* style, Color color, const GuiLayout& layouts) {
    BeginTinted(Gui::BeginVertical, style, color, layouts);
    return {};
}

UsableScrollRectGUI UsableScrollRectGUI::Use(Vector2& scrollPos, const GuiLayout& layouts) {
    return Use(scrollPos, nullptr, layouts);
}

UsableScrollRectGUI UsableScrollRectGUI::Use(Vector2& scrollPos, const GuiStyle* style, const GuiLayout& layouts) {
    scrollPos = Gui::BeginScrollView(scrollPos, style, layouts);
    return {};
}

UsableAreaGUI UsableAreaGUI::Use(const Rect& area, const GuiStyle* style) {
    return Use(area, style, Gui::Tint());
}

UsableAreaGUI UsableAreaGUI::Use(const Rect& area, const GuiStyle* style, Color color) {
    const Color previous = Gui::Tint();
    Gui::SetTint(color);
    Gui::BeginArea(area, style);
    Gui::SetTint(previous);
    return {};
}

} // namespace MasterHarnvik::Editor
