#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/gui/gui.h"

/// Works the controls of the last drawn pass of the immediate-mode GUI as a tester's finger does, through the engine's
/// input. The scenario commands and the tests of the cheat pages use it.
namespace CheatMenuInput {

/// The first visible control of those kinds that shows exactly this text; null when there is none.
const engine::GuiControl* Find(std::string_view text,
                               std::initializer_list<engine::GuiControl::Kind> kinds = {
                                   engine::GuiControl::Kind::Button, engine::GuiControl::Kind::Toggle});
/// The first control of those kinds that shows exactly this text, in sight or scrolled out of it; null when none.
const engine::GuiControl* FindDrawn(std::string_view text, std::initializer_list<engine::GuiControl::Kind> kinds);
/// The button or toggle that shows exactly this text, counting from 1 in drawing order, for a page that shows one text
/// more than once; it may lie scrolled out of sight (see `ScrollTowards`). Null when there are fewer.
const engine::GuiControl* FindNth(std::string_view text, int n);
/// Turns the wheel a few notches over the scroll view that holds this control, which lies out of sight, so that its
/// page moves toward it, as a tester scrolls a long page. The pointer rests on the visible control drawn nearest before
/// it (or after it), which shares its view. False when the pass shows nothing to scroll over.
bool ScrollTowards(const engine::GuiControl& control);
/// The first text field drawn after the label, or the button, that shows this text, if the field is visible.
const engine::GuiControl* FindFieldAfter(std::string_view label);

/// A tap in its middle, which reaches it over the next frames.
void Press(const engine::GuiControl& control);
/// Taps the field and replaces what it holds with the text.
void Type(const engine::GuiControl& field, std::string_view text);

} // namespace CheatMenuInput
