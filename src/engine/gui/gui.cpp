/*
 * Wraps Dear ImGui in an immediate-mode GUI with rows, columns, scroll views and areas. RunPass
 * opens an ImGui frame and a window over the whole screen, raises Drawing so that listeners call
 * the controls, then closes what is still open and hands the frame to the backend. The calls share
 * one GuiState, whose stack of groups tells each control where it goes and how wide it may be. A
 * control goes through Place, Control and Record in that order, and EndPass turns the list of
 * records into LastPass.
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/screen.h"
#include "engine/gui/gui_backend.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"

namespace engine {
namespace {

constexpr float FieldWidthInRow = 80.0f;
constexpr float UnitsPerWheelNotch = 40.0f;
// ScrollGesture does the scrolling, so ImGui's own wheel handling is off. Child windows without a
// border would ignore their padding but for the second flag.
constexpr ImGuiWindowFlags PanelFlags = ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_AlwaysUseWindowPadding;

enum class GroupKind { Horizontal, Vertical, ScrollView, Area };

struct Group {
    GroupKind Kind = GroupKind::Area;
    GuiLayout Layout;
    float Padding = 0.0f;
    ImU32 Background = 0;
    Vector2 Origin;
    /// The x at which its content must end.
    float Right = 0.0f;
    /// Whether its controls fill that width. In a row, or a column without a width inside one, they do not.
    bool Stretches = true;
    bool IsEmpty = true;
    /// Lets the background, whose size is known last, be drawn first.
    ImDrawListSplitter Layers;
};

struct GuiState {
    Event<> Drawing;
    GuiSkin Skin;
    Ref<GuiBackend> Backend;
    float Scale = 1.0f;
    Color Tint = Color::White;
    bool Enabled = true;
    /// The first is the screen; there are none outside the pass.
    std::deque<Group> Groups;
    /// Controls are told apart by their order in the pass.
    int NextId = 0;
    Rect LastRect;
    std::vector<GuiControl> Drawn;
    std::vector<GuiControl> LastPass;
};

GuiState& State() {
    static GuiState state;
    return state;
}

ImVec2 ToIm(Vector2 v) {
    return {v.x, v.y};
}

Vector2 FromIm(ImVec2 v) {
    return {v.x, v.y};
}

ImU32 Tinted(Color color) {
    color *= State().Tint;
    // ImGui multiplies in the current style's alpha here, which is lower between BeginDisabled and
    // EndDisabled, so disabled controls fade.
    return ImGui::GetColorU32({color.r, color.g, color.b, color.a});
}

Group& Innermost() {
    if (State().Groups.empty()) throw InvalidOperationException("The immediate-mode GUI was used outside its pass");
    return State().Groups.back();
}

bool IsInRow() {
    return Innermost().Kind == GroupKind::Horizontal;
}

/// Moves to where the next control or group goes, and returns the width that is left there.
float Place() {
    Group& group = Innermost();
    // The exchange stands first so that the flag is cleared in columns as well; in a row, every
    // item but the first joins the line.
    if (!std::exchange(group.IsEmpty, false) && IsInRow()) ImGui::SameLine();
    return std::max(group.Right - ImGui::GetCursorScreenPos().x, 1.0f);
}

void RememberRect() {
    State().LastRect = Rect::FromMinMax(FromIm(ImGui::GetItemRectMin()), FromIm(ImGui::GetItemRectMax()));
}

/// Called once the control's scope has ended.
void Record(GuiControl::Kind kind, std::string_view text) {
    GuiState& state = State();
    // The area comes from LastRect, which the control's destructor has just set; recording any
    // earlier would store the rect of what came before.
    state.Drawn.push_back({.Type = kind,
                           .Text = std::string(text),
                           .Area = state.LastRect,
                           .Enabled = state.Enabled,
                           .Visible = ImGui::IsItemVisible()});
}

/// Places one control, and applies its style for as long as it lasts.
class Control {
public:
    Control(const GuiStyle& style, const GuiLayout& layout) : m_Style(style), m_Layout(layout), m_Room(Place()) {
        // Lets many controls share one ImGui label. The number follows the order of calls, so a
        // control that comes or goes shifts the identity of those after it.
        ImGui::PushID(State().NextId++);
        ImGui::SetWindowFontScale(std::max(style.FontSize, 1.0f) / GuiBackend::FontPixels);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {style.Padding, style.Padding});
        // Both colours are worked out before BeginDisabled: ImGui applies its lowered alpha again
        // when it draws with them, and they would fade twice.
        ImGui::PushStyleColor(ImGuiCol_Text, Tinted(style.TextColor));
        ImGui::PushStyleColor(ImGuiCol_FrameBg, Tinted(style.Background));
        ImGui::BeginDisabled(!State().Enabled);
    }

    ~Control() {
        RememberRect();
        ImGui::EndDisabled();
        ImGui::PopStyleColor(2);
        ImGui::PopStyleVar();
        ImGui::SetWindowFontScale(1.0f);
        ImGui::PopID();
    }

    float Width(float content) const { return m_Layout.Width.value_or(Innermost().Stretches ? m_Room : content); }

    ImVec2 SizeFor(std::string_view text) const {
        // A text of 50 by 13 with a padding of 4 needs 58 by 21; in a stretching column with 200
        // left it becomes 200 by 21. The floor of 1 is there because ImGui refuses an invisible
        // button without a size.
        const Vector2 content = Measure(text, m_Layout.Width.value_or(m_Room)) + 2.0f * m_Style.Padding;
        return {std::max(Width(content.x), 1.0f), std::max(m_Layout.Height.value_or(content.y), 1.0f)};
    }

    /// Fills the item that was just added.
    void Paint(std::string_view text, Color background) const {
        ImDrawList& list = *ImGui::GetWindowDrawList();
        list.AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), Tinted(background),
                           ImGui::GetStyle().FrameRounding);
        if (text.empty()) return;

        const Vector2 size = FromIm(ImGui::GetItemRectSize());
        const int anchor = static_cast<int>(m_Style.Alignment);
        const Vector2 slack = size - 2.0f * m_Style.Padding - Measure(text, size.x);
        // Anchors count in rows of three, so the remainder is the column and the quotient the row.
        // Anchor 5 with a slack of 40 by 10 gives (2, 1) / 2, a shift of 40 by 5: right, and
        // halfway down.
        const Vector2 corner =
            FromIm(ImGui::GetItemRectMin()) + m_Style.Padding + slack * Vector2(anchor % 3, anchor / 3) / 2.0f;
        list.AddText(nullptr, 0.0f, ToIm(corner), Tinted(m_Style.TextColor), text.begin(), text.end(), WrapAt(size.x));
    }

private:
    /// The extra unit keeps a text on its line in a box that was measured for it.
    float WrapAt(float width) const {
        // Zero turns wrapping off. With word wrap, a width of 100 and a padding of 4 give 93.
        return m_Style.WordWrap ? std::max(width - 2.0f * m_Style.Padding, 0.0f) + 1.0f : 0.0f;
    }

    Vector2 Measure(std::string_view text, float width) const {
        if (text.empty()) return {0.0f, ImGui::GetFontSize()};
        return FromIm(ImGui::CalcTextSize(text.begin(), text.end(), false, WrapAt(width)));
    }

    const GuiStyle& m_Style;
    GuiLayout m_Layout;
    float m_Room;
};

void BeginStack(GroupKind kind, const GuiStyle* style, const GuiLayout& layout) {
    const float room = Place();
    // Asks the parent, so it has to come before the new group is pushed.
    const bool stretches = kind == GroupKind::Vertical && (layout.Width || Innermost().Stretches);
    Group& group = State().Groups.emplace_back();
    group.Kind = kind;
    group.Layout = layout;
    group.Stretches = stretches;
    group.Padding = style ? style->Padding : 0.0f;
    group.Background = style ? Tinted(style->Background) : 0;
    group.Origin = FromIm(ImGui::GetCursorScreenPos());
    group.Right = group.Origin.x + layout.Width.value_or(room) - group.Padding;

    // The outer group will measure the whole box and the inner one, opened after the padding, just
    // the content. Channel 1 takes the content so that channel 0 can still get the background in
    // EndStack.
    ImGui::BeginGroup();
    group.Layers.Split(ImGui::GetWindowDrawList(), 2);
    group.Layers.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    ImGui::SetCursorScreenPos(ToIm(group.Origin + group.Padding));
    ImGui::BeginGroup();
}

void EndStack(Group& group) {
    ImGui::EndGroup();
    // Content of 60 by 20 with a padding of 5 takes 70 by 30 unless the layout says otherwise; the
    // dummy claims that space from the origin, so that the outer group includes the padding.
    const Vector2 content = FromIm(ImGui::GetItemRectSize()) + 2.0f * group.Padding;
    ImGui::SetCursorScreenPos(ToIm(group.Origin));
    ImGui::Dummy({group.Layout.Width.value_or(content.x), group.Layout.Height.value_or(content.y)});
    ImGui::EndGroup();

    ImDrawList* list = ImGui::GetWindowDrawList();
    group.Layers.SetCurrentChannel(list, 0);
    list->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), group.Background);
    group.Layers.Merge(list);
}

void PushPanel(GroupKind kind) {
    Group& group = State().Groups.emplace_back();
    group.Kind = kind;
    group.Right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
}

void BeginPanel(GroupKind kind, const GuiStyle& style, Vector2 size, ImGuiWindowFlags flags) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, Tinted(style.Background));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {style.Padding, style.Padding});
    // The id is raised before use, as ImGui refuses 0. The padding and the background are read
    // here, so both are popped at once and do not reach the controls inside.
    ImGui::BeginChild(static_cast<ImGuiID>(++State().NextId), ToIm(size), false, PanelFlags | flags);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    PushPanel(kind);
}

void End(GroupKind kind) {
    Group& group = Innermost();
    // The bottom group is the screen, itself an Area, so without the size check a stray EndArea
    // would close it.
    if (group.Kind != kind || State().Groups.size() == 1) {
        throw InvalidOperationException("A GUI group was ended that is not the innermost one");
    }
    if (kind == GroupKind::Horizontal || kind == GroupKind::Vertical) {
        EndStack(group);
    } else {
        ImGui::EndChild();
    }
    RememberRect();
    State().Groups.pop_back();
}

/// How far the wheel, or a finger that holds no control, moves the current panel's content.
Vector2 ScrollGesture() {
    // ImGui makes a window's MoveId active when a press lands on the window but on none of its
    // items, even if the window may not move. The content then follows the finger: 5 units up
    // scrolls 5 down.
    const bool holdsPanel = ImGui::GetActiveID() == ImGui::GetCurrentWindow()->MoveId;
    if (holdsPanel && Input::IsPointerHeld()) return -FromIm(ImGui::GetIO().MouseDelta);
    // A scroll of (0, 1) becomes (0, -40), towards the top.
    return ImGui::IsWindowHovered() ? Input::ScrollDelta() * Vector2(1, -1) * UnitsPerWheelNotch : Vector2();
}

// The backend, and with it ImGui's context, is made for the first pass that has a listener.
// Restarting NextId gives a control the same id in each pass as long as the order before it holds.
void BeginPass(GuiState& state) {
    if (!state.Backend) state.Backend = New<GuiBackend>();
    state.Backend->BeginFrame(state.Scale);
    state.Tint = Color::White;
    state.Enabled = true;
    state.NextId = 0;
    state.Drawn.clear();

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("Screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove | PanelFlags);
    PushPanel(GroupKind::Area);
}

// Also runs after a listener has thrown, when groups may still be open; they close from the
// innermost outwards, as ImGui demands. The swap hands over a finished list, and BeginPass clears
// the old one for reuse.
void EndPass(GuiState& state) {
    while (state.Groups.size() > 1) End(state.Groups.back().Kind);
    state.Groups.clear();
    ImGui::End();
    state.Backend->EndFrame();
    std::swap(state.Drawn, state.LastPass);
}

} // namespace

Event<>& Gui::Drawing() {
    return State().Drawing;
}

void Gui::RunPass() {
    GuiState& state = State();
    if (!state.Drawing) {
        state.LastPass.clear();
        if (state.Backend) state.Backend->Hide();
        return;
    }
    BeginPass(state);
    try {
        state.Drawing();
    } catch (const std::exception& error) {
        // What was drawn before the error still shows, and EndPass runs in either case, since
        // ImGui needs its frame closed.
        Log::Exception(error);
    }
    EndPass(state);
}

QUOR_FRAME_HOOK(Layout, Gui::RunPass);

GuiSkin& Gui::Skin() {
    return State().Skin;
}

float Gui::Scale() {
    return State().Scale;
}

void Gui::SetScale(float scale) {
    // Written this way round, the test also refuses NaN.
    if (!(scale > 0.0f)) throw ArgumentException("The GUI's scale must be positive");
    State().Scale = scale;
}

Color Gui::Tint() {
    return State().Tint;
}

void Gui::SetTint(Color tint) {
    State().Tint = tint;
}

bool Gui::IsEnabled() {
    return State().Enabled;
}

void Gui::SetEnabled(bool enabled) {
    State().Enabled = enabled;
}

void Gui::Label(std::string_view text, const GuiStyle* style, const GuiLayout& layout) {
    const GuiStyle& look = style ? *style : Skin().Label;
    {
        const Control control(look, layout);
        ImGui::Dummy(control.SizeFor(text));
        control.Paint(text, look.Background);
    }
    Record(GuiControl::Kind::Label, text);
}

bool Gui::Button(std::string_view text, const GuiStyle* style, const GuiLayout& layout) {
    const GuiStyle& look = style ? *style : Skin().Button;
    bool pressed = false;
    {
        const Control control(look, layout);
        pressed = ImGui::InvisibleButton("button", control.SizeFor(text));
        control.Paint(text, ImGui::IsItemActive() ? Lerp(look.Background, Color::White, 0.25f) : look.Background);
    }
    Record(GuiControl::Kind::Button, text);
    return pressed;
}

bool Gui::Toggle(bool value, std::string_view text) {
    {
        const Control control(Skin().Field, {});
        ImGui::Checkbox(std::string(text).c_str(), &value);
    }
    Record(GuiControl::Kind::Toggle, text);
    return value;
}

namespace {

std::string EditText(std::string_view text, int maxLength, const GuiLayout& layout, ImGuiInputTextFlags flags) {
    std::string buffer(text);
    {
        const Control control(Gui::Skin().Field, layout);
        // A text already longer than the limit is kept whole: 10 bytes with a limit of 4 leave
        // room for 10. A negative limit counts as 0, and the extra byte passed to ImGui is the
        // string's own terminator.
        buffer.resize(std::max(text.size(), static_cast<size_t>(std::max(maxLength, 0))));
        ImGui::SetNextItemWidth(control.Width(FieldWidthInRow));
        ImGui::InputText("##text", buffer.data(), buffer.size() + 1, flags);
    }
    // Cuts off the zeros that filled the buffer up to its limit.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

} // namespace

std::string Gui::TextField(std::string_view text, int maxLength, const GuiLayout& layout) {
    std::string entered = EditText(text, maxLength, layout, ImGuiInputTextFlags_None);
    Record(GuiControl::Kind::TextField, entered);
    return entered;
}

std::string Gui::PasswordField(std::string_view text, int maxLength, const GuiLayout& layout) {
    std::string entered = EditText(text, maxLength, layout, ImGuiInputTextFlags_Password);
    // One star for each byte, so that LastPass does not hold the password.
    Record(GuiControl::Kind::TextField, std::string(entered.size(), '*'));
    return entered;
}

float Gui::Slider(float value, float min, float max, const GuiLayout& layout) {
    {
        const Control control(Skin().Field, layout);
        ImGui::SetNextItemWidth(control.Width(FieldWidthInRow));
        ImGui::SliderFloat("##slider", &value, min, max, "",
                           ImGuiSliderFlags_NoInput | ImGuiSliderFlags_NoRoundToFormat);
    }
    Record(GuiControl::Kind::Slider, ToString(value));
    return value;
}

void Gui::Space(float size) {
    // Between two controls, a space of 10 opens a gap of 18, as ImGui adds its item spacing of 4
    // on either side.
    Place();
    ImGui::Dummy(IsInRow() ? ImVec2(size, 0) : ImVec2(0, size));
}

Rect Gui::LastRect() {
    return State().LastRect;
}

void Gui::BeginHorizontal(const GuiStyle* style, const GuiLayout& layout) {
    BeginStack(GroupKind::Horizontal, style, layout);
}

void Gui::EndHorizontal() {
    End(GroupKind::Horizontal);
}

void Gui::BeginVertical(const GuiStyle* style, const GuiLayout& layout) {
    BeginStack(GroupKind::Vertical, style, layout);
}

void Gui::EndVertical() {
    End(GroupKind::Vertical);
}

Vector2 Gui::BeginScrollView(Vector2 position, const GuiStyle* style, const GuiLayout& layout) {
    const float room = Place();
    ImGui::SetNextWindowScroll(ToIm(glm::max(position, 0.0f)));
    BeginPanel(GroupKind::ScrollView, style ? *style : Skin().ScrollView,
               {layout.Width.value_or(room), layout.Height.value_or(0.0f)}, ImGuiWindowFlags_HorizontalScrollbar);
    // The content has no size until it has been through one pass.
    if (ImGui::IsWindowAppearing()) return position;
    // Reading the scroll back also picks up a drag of the scrollbar. The result takes effect when
    // the caller passes it to the next pass.
    const Vector2 moved = Vector2(ImGui::GetScrollX(), ImGui::GetScrollY()) + ScrollGesture();
    return glm::clamp(moved, Vector2(), Vector2(ImGui::GetScrollMaxX(), ImGui::GetScrollMaxY()));
}

void Gui::EndScrollView() {
    End(GroupKind::ScrollView);
}

void Gui::BeginArea(const Rect& area, const GuiStyle* style) {
    // May move the cursor to the row's line, so it comes before the area's own position is set,
    // which counts from the screen's corner and not from the enclosing group's.
    Place();
    ImGui::SetCursorScreenPos(ToIm(area.Position()));
    BeginPanel(GroupKind::Area, style ? *style : GuiStyle{}, area.Size(), ImGuiWindowFlags_NoScrollbar);
}

void Gui::EndArea() {
    End(GroupKind::Area);
}

const std::vector<GuiControl>& Gui::LastPass() {
    return State().LastPass;
}

Vector2 Gui::ToScreen(Vector2 point) {
    // At a scale of 2 on a screen 600 high, (10, 20) goes to (20, 560), as the screen's y grows
    // upwards.
    return {point.x * Scale(), Screen::Size().y - point.y * Scale()};
}

int Gui::OpenGroupCount() {
    return std::max(static_cast<int>(State().Groups.size()) - 1, 0);
}

} // namespace engine
