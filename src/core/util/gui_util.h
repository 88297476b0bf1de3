#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/util/usable_gui.h"

/// The small controls and layout scopes of the development screens, for any screen that draws in the immediate-mode
/// GUI's pass. No control keeps state: the caller passes its value in on every pass and gets back what the user
/// entered. A null style is the skin's.
namespace Core::GUIUtil {

/// A text field of the number; text that is no 32-bit integer gives 0.
int32_t IntField(int32_t value);
/// The label, then the field.
int32_t IntField(std::string_view name, int32_t value, int maxLength = 1024);
float FloatField(std::string_view name, float value);
/// "label: value" with "<" and ">"; the result stays within [min, max] even when `value` came in outside it.
int32_t MinMaxIntField(int32_t value, int32_t min, int32_t max, int32_t increment, std::string_view label);
float MinMaxFloatField(float value, float min, float max, float increment, std::string_view label);
/// The slider's value, truncated toward zero.
int32_t IntSlider(int32_t value, int32_t min, int32_t max, std::string_view label);
/// A number of seconds of at most six digits, with buttons that add a minute, an hour or a day.
int32_t DrawTimeBox(std::string_view name, int32_t value);
/// A grid of buttons, `perRow` to a row, in which the selected one shows yellow; what is selected after this pass.
/// A `selected` outside the names selects none.
int SelectionGrid(int selected, std::span<const std::string> names, int perRow);
/// A button that offers to turn `on` over; true in the pass in which it did.
bool OnOff(std::string_view name, bool& on);
/// Offers to deactivate the active scene object of that name.
void GameObjectOnOff(std::string_view name);
/// Offers to draw everything under the active scene object of that name with the lit shader.
void ShaderOnOff(std::string_view name);

/// Each opens a group and returns the scope that closes it. A text is shown at the top inside the group; a colour
/// tints only the group itself, and a colour without a style tints the skin's label look. Made for the row and the
/// column scopes only.
template <class GroupScope>
struct UsableGroup {
    using Scope = GroupScope;
    static Scope Use(const engine::GuiLayout& layout = {});
    static Scope Use(const engine::GuiStyle* style, const engine::GuiLayout& layout = {});
    static Scope Use(std::string_view text, const engine::GuiStyle* style, const engine::GuiLayout& layout = {});
    static Scope Use(Color color, const engine::GuiLayout& layout = {});
    static Scope Use(const engine::GuiStyle* style, Color color, const engine::GuiLayout& layout = {});
    static Scope Use(std::string_view text, const engine::GuiStyle* style, Color color,
                     const engine::GuiLayout& layout = {});
};

using UsableHorizontal = UsableGroup<MasterHarnvik::Editor::UsableHorizontalGUI>;
using UsableVertical = UsableGroup<MasterHarnvik::Editor::UsableVerticalGUI>;
extern template struct UsableGroup<MasterHarnvik::Editor::UsableHorizontalGUI>;
extern template struct UsableGroup<MasterHarnvik::Editor::UsableVerticalGUI>;

/// The engine's scroll views have neither scrollbar styles nor always-shown bars, so a scroll rectangle is its
/// background, its tint and a text at its top.
struct ScrollRectOptions {
    const engine::GuiStyle* Background = nullptr;
    Color Tint = Color::White;
    std::string_view Content;
};

struct UsableScrollRect {
    using Scope = MasterHarnvik::Editor::UsableScrollRectGUI;
    /// Writes the position for the next pass back into `position`.
    static Scope Use(Vector2& position, const ScrollRectOptions& options = {}, const engine::GuiLayout& layout = {});
};

struct UsableArea {
    using Scope = MasterHarnvik::Editor::UsableAreaGUI;
    static Scope Use(const Rect& area, const engine::GuiStyle* style = nullptr, Color color = Color::White,
                     std::string_view text = {});
};

} // namespace Core::GUIUtil
