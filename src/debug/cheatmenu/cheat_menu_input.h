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
/// The visible button or toggle that shows exactly this text, counting from 1 in drawing order, for a page that shows
/// one text more than once; null when there are fewer.
const engine::GuiControl* FindNth(std::string_view text, int n);
/// The first text field drawn after the label, or the button, that shows this text, if the field is visible.
const engine::GuiControl* FindFieldAfter(std::string_view label);

/// A tap in its middle, which reaches it over the next frames.
void Press(const engine::GuiControl& control);
/// Taps the field and replaces what it holds with the text.
void Type(const engine::GuiControl& field, std::string_view text);

} // namespace CheatMenuInput
