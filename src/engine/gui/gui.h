#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/gui/gui_style.h"

namespace engine {

/// One control as a pass drew it, so that a test or a scenario can press it by its text.
struct GuiControl {
    enum class Kind { Label, Button, Toggle, TextField, Slider };

    Kind Type = Kind::Label;
    /// What it showed; a field's is its content.
    std::string Text;
    /// In GUI units.
    Rect Area;
    bool Enabled = true;
    /// Not scrolled or clipped out of sight.
    bool Visible = true;
};

/// The immediate-mode GUI of the development screens, drawn over everything else. Each frame has one pass, in which
/// every control is drawn anew and returns what the user has just entered; outside the pass, controls and groups throw
/// `InvalidOperationException`. Positions are in GUI units from the top-left corner. A null style is the skin's.
class Gui {
public:
    /// The pass. With no listeners it costs nothing.
    static Event<>& Drawing();
    /// Feeds this frame's input to the listeners, and closes any group that they leave open. The frame loop calls it.
    static void RunPass();

    static GuiSkin& Skin();
    /// Screen pixels to the GUI unit.
    static float Scale();
    static void SetScale(float scale);
    /// Multiplies the colours of what follows. Each pass starts white and enabled.
    static Color Tint();
    static void SetTint(Color tint);
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    static void Label(std::string_view text, const GuiStyle* style = nullptr, const GuiLayout& layout = {});
    static bool Button(std::string_view text, const GuiStyle* style = nullptr, const GuiLayout& layout = {});
    static bool Toggle(bool value, std::string_view text);
    /// `maxLength` counts bytes.
    static std::string TextField(std::string_view text, int maxLength = 1024, const GuiLayout& layout = {});
    /// A text field that shows a mark for each character, and records none of them.
    static std::string PasswordField(std::string_view text, int maxLength = 1024, const GuiLayout& layout = {});
    static float Slider(float value, float min, float max, const GuiLayout& layout = {});
    static void Space(float size);
    /// Where the last control or group lies.
    static Rect LastRect();

    /// A group without a style is blank. Ending a group other than the innermost throws.
    static void BeginHorizontal(const GuiStyle* style = nullptr, const GuiLayout& layout = {});
    static void EndHorizontal();
    static void BeginVertical(const GuiStyle* style = nullptr, const GuiLayout& layout = {});
    static void EndVertical();
    /// Returns the position to pass in the next pass.
    static Vector2 BeginScrollView(Vector2 position, const GuiStyle* style = nullptr, const GuiLayout& layout = {});
    static void EndScrollView();
    static void BeginArea(const Rect& area, const GuiStyle* style = nullptr);
    static void EndArea();
    static int OpenGroupCount();

    /// The controls of the last whole pass, in the order they were drawn; none while nobody listens.
    static const std::vector<GuiControl>& LastPass();
    /// Where a point in GUI units lies on the screen.
    static Vector2 ToScreen(Vector2 point);
};

} // namespace engine
