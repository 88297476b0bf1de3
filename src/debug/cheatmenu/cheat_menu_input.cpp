/*
 * Turns a text into a control by searching the record of the last drawn pass, and a control into
 * injected taps, wheel turns and key strokes. The finders return pointers into that record, so a
 * caller finds a control and then acts on it at once. Nothing here waits for the game to respond
 * to the input.
 */
#include "debug/cheatmenu/cheat_menu_input.h"

#include <algorithm>

#include "engine/input/input.h"

using engine::Gui;
using engine::GuiControl;
using engine::Input;
using engine::Key;

namespace CheatMenuInput {
namespace {

void PressKey(Key key) {
    Input::InjectKey(key, true);
    Input::InjectKey(key, false);
}

} // namespace

const GuiControl* Find(std::string_view text, std::initializer_list<GuiControl::Kind> kinds) {
    for (const GuiControl& control : Gui::LastPass()) {
        if (control.Text == text && control.Visible && std::ranges::find(kinds, control.Type) != kinds.end())
            return &control;
    }
    return nullptr;
}

const GuiControl* FindDrawn(std::string_view text, std::initializer_list<GuiControl::Kind> kinds) {
    for (const GuiControl& control : Gui::LastPass()) {
        if (control.Text == text && std::ranges::find(kinds, control.Type) != kinds.end()) return &control;
    }
    return nullptr;
}

const GuiControl* FindNth(std::string_view text, int n) {
    for (const GuiControl& control : Gui::LastPass()) {
        const bool pressable = control.Type == GuiControl::Kind::Button || control.Type == GuiControl::Kind::Toggle;
        // The short circuit lets only a matching control lower n: with n = 2 the first match
        // leaves 1 and the second reaches 0.
        if (control.Text == text && pressable && --n == 0) return &control;
    }
    return nullptr;
}

bool ScrollTowards(const GuiControl& control) {
    constexpr float NOTCHES = 3;
    const std::vector<GuiControl>& pass = Gui::LastPass();
    const GuiControl* anchor = nullptr;
    bool before = true;
    for (const GuiControl& drawn : pass) {
        // Compared by address, so the control must come from this same pass; a copy would never
        // match.
        if (&drawn == &control) {
            before = false;
        } else if (drawn.Visible && (before || !anchor)) {
            anchor = &drawn;
            if (!before) break;
        }
    }
    if (!anchor) return false;
    Input::InjectTouchMove(Gui::ToScreen(anchor->Area.Center()));
    // The wheel's notches count away from the user, which scrolls a page up.
    Input::InjectScroll({0, control.Area.y > anchor->Area.y ? -NOTCHES : NOTCHES});
    return true;
}

const GuiControl* FindFieldAfter(std::string_view label) {
    bool afterLabel = false;
    for (const GuiControl& control : Gui::LastPass()) {
        if (afterLabel && control.Type == GuiControl::Kind::TextField) return control.Visible ? &control : nullptr;
        // A field whose content equals the label does not count as the label, and the first field
        // after it ends the search even when out of sight.
        afterLabel |= control.Type != GuiControl::Kind::TextField && control.Text == label;
    }
    return nullptr;
}

void Press(const GuiControl& control) {
    Input::InjectTap(Gui::ToScreen(control.Area.Center()));
}

void Type(const GuiControl& field, std::string_view text) {
    Press(field);
    PressKey(Key::End);
    // Typing "7" over "120" takes three Backspaces from the end.
    for (size_t i = 0; i < field.Text.size(); ++i) PressKey(Key::Backspace);
    Input::InjectText(text);
}

} // namespace CheatMenuInput
