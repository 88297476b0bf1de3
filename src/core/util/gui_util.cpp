/*
 * Draws labelled controls and layout scopes on top of the immediate-mode GUI. A control draws its
 * widgets and takes their input in the same call, then returns the new value for the caller to
 * pass in again. Rows and other groups are scope objects held in locals, so a group stays open
 * until its local is destroyed, and the order of declaration is the order of nesting. The group
 * templates only forward to the scope types, adding a text or a default style where the overload
 * calls for it.
 */
#include "core/util/gui_util.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"

using engine::Gui;
using engine::GuiLayout;
using engine::GuiStyle;

namespace Core::GUIUtil {
namespace {

constexpr float TimeButtonWidth = 32;
constexpr int32_t SecondsPerMinute = 60;
constexpr int32_t SecondsPerHour = 3600;
constexpr int32_t SecondsPerDay = 86400;

// Only the value comes back, so a caller cannot tell a typed 0 from text that did not parse.
int32_t ParseOrZero(std::string_view text) {
    int32_t value = 0;
    engine::TryParse(text, value);
    return value;
}

// The label is drawn before the buttons, so it shows the value from before this pass's click. The
// clamp comes last and runs without a click too. With a value of 9, a maximum of 10 and an
// increment of 5, ">" gives 14, which is clamped to 10. `min` must not exceed `max`, as
// `std::clamp` requires.
template <class T>
T Step(T value, T min, T max, T increment, std::string_view label) {
    const auto row = UsableHorizontal::Use();
    Gui::Label(Concat(label, ": ", value));
    if (Gui::Button("<")) value -= increment;
    if (Gui::Button(">")) value += increment;
    return std::clamp(value, min, max);
}

// The scope comes in already open and is handed on to the caller, so the label falls inside the
// group and the group outlives this call.
template <class Scope>
Scope WithText(Scope scope, std::string_view text) {
    if (!text.empty()) Gui::Label(text);
    return scope;
}

} // namespace

int32_t IntField(int32_t value) {
    return ParseOrZero(Gui::TextField(engine::ToString(value)));
}

int32_t IntField(std::string_view name, int32_t value, int maxLength) {
    Gui::Label(name);
    return ParseOrZero(Gui::TextField(engine::ToString(value), maxLength));
}

float FloatField(std::string_view name, float value) {
    Gui::Label(name);
    float parsed = 0;
    engine::TryParse(Gui::TextField(engine::ToString(value)), parsed);
    return parsed;
}

// The cast back loses nothing, as the clamp has put the result between two 32-bit bounds.
// 2147483647 stepped up by 1 becomes 2147483648 and then falls back to `max`.
int32_t MinMaxIntField(int32_t value, int32_t min, int32_t max, int32_t increment, std::string_view label) {
    // Stepped in 64 bits, so that no increment overflows before the clamp.
    return static_cast<int32_t>(Step<int64_t>(value, min, max, increment, label));
}

float MinMaxFloatField(float value, float min, float max, float increment, std::string_view label) {
    return Step(value, min, max, increment, label);
}

// Because of the truncation, a range of 0 to 10 gives 10 only at the slider's very end: 9.9 still
// gives 9.
int32_t IntSlider(int32_t value, int32_t min, int32_t max, std::string_view label) {
    const auto row = UsableHorizontal::Use();
    Gui::Label(label);
    return engine::ToInt(Gui::Slider(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max)));
}

// The buttons add to what the field returned in this pass, so an edit is not lost to a click: 90
// with "+m" gives 150.
int32_t DrawTimeBox(std::string_view name, int32_t value) {
    const auto row = UsableHorizontal::Use();
    int32_t result = IntField(name, value, 6);
    // This row is nested in the first and closes before it, since locals are destroyed in reverse
    // order.
    const auto buttons = UsableHorizontal::Use();
    if (Gui::Button("+m", nullptr, {.Width = TimeButtonWidth})) result = engine::WrapAdd(result, SecondsPerMinute);
    if (Gui::Button("+h", nullptr, {.Width = TimeButtonWidth})) result = engine::WrapAdd(result, SecondsPerHour);
    if (Gui::Button("+d", nullptr, {.Width = TimeButtonWidth})) result = engine::WrapAdd(result, SecondsPerDay);
    return result;
}

// `perRow` must be positive, as it is the outer loop's step. Seven names at three to a row start
// rows at 0, 3 and 6, and the last row holds one button.
int SelectionGrid(int selected, std::span<const std::string> names, int perRow) {
    static constexpr Color Selected{1.0f, 0.92f, 0.016f};
    const int count = static_cast<int>(names.size());
    // Kept apart from `selected`, so that a click does not move the highlight halfway through the
    // pass.
    int picked = selected;
    for (int first = 0; first < count; first += perRow) {
        const auto row = UsableHorizontal::Use();
        for (int i = first; i < std::min(first + perRow, count); ++i) {
            // The tint is shared GUI state: it is saved and put back around each button, so that
            // the highlight does not spread to later ones.
            const Color tint = Gui::Tint();
            if (i == selected) Gui::SetTint(Selected);
            if (Gui::Button(names[static_cast<size_t>(i)])) picked = i;
            Gui::SetTint(tint);
        }
    }
    return picked;
}

bool OnOff(std::string_view name, bool& on) {
    const auto row = UsableHorizontal::Use();
    // The text names the state that a click leads to, not the present one.
    if (!Gui::Button(Concat(name, on ? " Off" : " On"))) return false;
    on = !on;
    return true;
}

void GameObjectOnOff(std::string_view name) {
    // Set afresh on every pass, so the button reads "Off" each time and a click can only
    // deactivate.
    bool on = true;
    if (!OnOff(name, on)) return;
    if (const Ref<engine::SceneObject> object = engine::SceneObject::Find(name)) object->SetActive(false);
}

void ShaderOnOff(std::string_view name) {
    bool on = true;
    if (!OnOff(name, on)) return;
    const Ref<engine::SceneObject> object = engine::SceneObject::Find(name);
    if (!object) return;
    for (const Ref<engine::Renderer>& renderer : object->GetComponentsInChildren<engine::Renderer>()) {
        // Renderers that are disabled or inactive keep their shaders.
        if (!renderer->IsActiveAndEnabled()) continue;
        for (const Ref<engine::Material>& material : renderer->Materials()) {
            // The former shader is not remembered, so nothing here can bring it back.
            material->Shader = engine::Material::LitShader;
        }
    }
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(const GuiLayout& layout) {
    return Scope::Use(layout);
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(const GuiStyle* style, const GuiLayout& layout) {
    return Scope::Use(style, layout);
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(std::string_view text, const GuiStyle* style, const GuiLayout& layout) {
    return WithText(Scope::Use(style, layout), text);
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(Color color, const GuiLayout& layout) {
    return Scope::Use(&Gui::Skin().Label, color, layout);
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(const GuiStyle* style, Color color, const GuiLayout& layout) {
    return Scope::Use(style, color, layout);
}

template <class GroupScope>
GroupScope UsableGroup<GroupScope>::Use(std::string_view text, const GuiStyle* style, Color color,
                                        const GuiLayout& layout) {
    return WithText(Scope::Use(style, color, layout), text);
}

// The member bodies are visible only in this file, so a further scope type needs its own
// instantiation here, or its callers will not link.
template struct UsableGroup<MasterHarnvik::Editor::UsableHorizontalGUI>;
template struct UsableGroup<MasterHarnvik::Editor::UsableVerticalGUI>;

UsableScrollRect::Scope UsableScrollRect::Use(Vector2& position, const ScrollRectOptions& options,
                                              const GuiLayout& layout) {
    // Set before the scope opens, so that the background takes the tint, and reset before the text
    // is drawn, so that the content does not. The tint is white afterwards, whatever it was before
    // the call.
    Gui::SetTint(options.Tint);
    Scope scope = Scope::Use(position, options.Background, layout);
    Gui::SetTint(Color::White);
    return WithText(std::move(scope), options.Content);
}

UsableArea::Scope UsableArea::Use(const Rect& area, const GuiStyle* style, Color color, std::string_view text) {
    // A tint needs a background to show on.
    if (!style && color != Color::White) style = &Gui::Skin().ScrollView;
    return WithText(Scope::Use(area, style, color), text);
}

} // namespace Core::GUIUtil
