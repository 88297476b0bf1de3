/*
 * Opens a tooltip window at a target and shifts it until it fits the safe area. TryOpen hands the
 * request to MenuManager; OnOpen then fills in the texts, makes the window transparent and starts
 * Place, which waits for the layout, clamps the pivot and makes the window visible. The window is
 * kept inside by moving its pivot while its position stays on the target's centre, so the
 * arithmetic in ClampPivot works on fractions of the window's size. A press outside the window, a
 * change of another menu or the optional timer closes it.
 */
#include "ui/tooltips/tooltip_overlay_menu.h"

#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout.h"
#include "ui/menus/menu_manager.h"

using engine::RectTransform;
using PivotPoint = TooltipOverlayMenu::PivotPoint;

QUOR_ENUM(TooltipOverlayMenu::PivotPoint, Center, UpperRight, LowerRight, UpperLeft, LowerLeft);

QUOR_REGISTER(TooltipOverlayMenu) {
    QUOR_FIELDS(m_ButtonClose, m_TransformWindow, m_CanvasGroupWindow, m_TextTitle, m_TextSubtitle, m_TextDescription,
                m_Image, m_ImagePanel);
}

namespace {

// Pivots count from the lower left corner with y upwards. UpperLeft gives (0, 1), which puts the
// window's upper left corner on the target, so the window extends to the right and down.
Vector2 ToPivot(PivotPoint point) {
    switch (point) {
        case PivotPoint::UpperRight: return {1, 1};
        case PivotPoint::LowerRight: return {1, 0};
        case PivotPoint::UpperLeft: return {0, 1};
        case PivotPoint::LowerLeft: return {0, 0};
        default: return {0.5f, 0.5f};
    }
}

/// Moves a pivot along one axis, so that the window stays between -`limit` and `limit`.
float ClampPivot(float pivot, float size, float position, float limit) {
    // The part of the window below its position. With size 200, pivot 1, position -250 and limit
    // 300 the low edge is at -450, 150 too far, so the pivot drops by 150 / 200 to 0.25 and the
    // edge lands on -300.
    const float before = size * pivot;
    pivot -= TooltipOverlayMenu::GetPivotMod(before, position - before, -limit);
    // Measured with the pivot already corrected. For a window larger than twice the limit this
    // second step wins: the high edge meets the limit and the low edge sticks out.
    const float after = size * (1 - pivot);
    return pivot + TooltipOverlayMenu::GetPivotMod(after, limit, position + after);
}

} // namespace

bool TooltipOverlayMenu::TryOpen(const Ref<TooltipMenuData>& data) {
    const auto manager = MenuManager::Instance();
    if (manager->IsMenuOpen<TooltipOverlayMenu>()) return false;
    manager->OpenMenu<TooltipOverlayMenu>(data);
    return true;
}

float TooltipOverlayMenu::GetPivotMod(float size, float lhs, float rhs) {
    // The size check prevents a division by zero for a window that has no layout yet. The result
    // is a fraction of the size, so it can be added to a pivot directly.
    return size > 0 && lhs < rhs ? (rhs - lhs) / size : 0;
}

Vector3 TooltipOverlayMenu::GetPivotAgnosticPosition(const RectTransform& rect) {
    // The rectangle's centre is relative to its pivot, so adding it cancels the effect of
    // whichever pivot the rectangle has.
    return rect.Position() + Vector3(rect.GetRect().Center(), 0);
}

void TooltipOverlayMenu::OnInitialize() {
    m_RectTransform = m_SafeAreaTransform;
    m_ButtonClose->Clicked += Bind(this, &GameMenu::CloseMenu);
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &TooltipOverlayMenu::OnMenuChanged));
    MenuMessage::RegisterAction(MenuMessage::Type::Closed, Bind(this, &TooltipOverlayMenu::OnMenuChanged));
}

void TooltipOverlayMenu::OnDestroy() {
    // Undoes both registrations of OnInitialize, so that no menu message reaches a destroyed
    // tooltip.
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &TooltipOverlayMenu::OnMenuChanged));
    MenuMessage::DeregisterAction(MenuMessage::Type::Closed, Bind(this, &TooltipOverlayMenu::OnMenuChanged));
}

void TooltipOverlayMenu::OnOpen(const Ref<TooltipMenuData>& menuData) {
    m_TooltipMenuData = menuData;
    Fill();
    // This remains the position when the target is not a RectTransform, because SnapToTarget then
    // sets nothing but the pivot.
    m_TransformWindow->SetPosition(menuData->Target()->Position());
    m_CanvasGroupWindow->SetAlpha(0);
    // Must come before the new routines start, or a timer left from an earlier opening could close
    // this one early.
    StopAllRoutines();
    // The time runs from the opening, so the frames that Place spends waiting count towards it.
    if (menuData->AutoDisappear()) StartRoutine(CloseLater());
    StartRoutine(Place());
}

void TooltipOverlayMenu::Update() {
    if (MenuState() != State::Open || !engine::Input::WasPointerPressed()) return;
    if (!m_TransformWindow->ContainsScreenPoint(engine::Input::PointerPosition(), nullptr)) CloseMenu();
}

void TooltipOverlayMenu::OnMenuChanged(GameMenu& menu) {
    // The tooltip's own messages are passed over; otherwise its opening would close it at once.
    if (&menu != this) CloseMenu();
}

void TooltipOverlayMenu::Fill() {
    const TooltipMenuData& data = *m_TooltipMenuData;
    const std::string title = data.Title();
    m_TextTitle->SetText(title);
    m_TextTitle->GetSceneObject()->SetActive(!title.empty());
    // The subtitle text is optional, while the title and the description texts must be set.
    if (m_TextSubtitle) m_TextSubtitle->SetText(data.Subtitle());
    m_TextDescription->SetText(data.Description());

    m_Image->GetSceneObject()->SetActive(data.HasImage());
    m_ImagePanel->SetActive(data.HasImage());
    if (data.HasImage()) m_Image->SetSprite(data.GetTooltipData()->PrimaryImage());
}

Routine TooltipOverlayMenu::CloseLater() {
    co_await WaitSeconds(m_AutoDisappearTimeSec);
    CloseMenu();
}

Routine TooltipOverlayMenu::Place() {
    // ClampedPivot divides by the window's size, so placing waits for the layout to give it a
    // width.
    co_await WaitUntil([this] { return m_TransformWindow->Size().x > 0; });
    m_SelectedPivot = m_TooltipMenuData->m_Pivot;
    // Puts the window at its preferred pivot first, because ClampedPivot starts from the pivot and
    // anchored position set here.
    SnapToTarget(ToPivot(m_SelectedPivot));
    co_await NextFrame();
    // The window fits its texts by now, unless it was opened after the last frame's layout.
    engine::Layout::Flush();
    m_CanvasGroupWindow->SetAlpha(1);
    // No frame passes between this and the alpha above, so the unclamped position is not seen.
    SnapToTarget(ClampedPivot());
}

void TooltipOverlayMenu::SnapToTarget(Vector2 pivot) {
    m_TransformWindow->SetPivot(pivot);
    const auto target = Cast<RectTransform>(m_TooltipMenuData->Target());
    if (!target) return;
    // Position puts the window on the target's pivot, and the next line moves it on to the
    // target's centre. For a target 100 wide with pivot 0 that adds 50 in x.
    m_TransformWindow->SetPosition(target->Position());
    m_TransformWindow->SetAnchoredPosition(m_TransformWindow->AnchoredPosition() + target->GetRect().Center());
}

Vector2 TooltipOverlayMenu::ClampedPivot() const {
    const Vector2 pivot = m_TransformWindow->Pivot();
    const Vector2 size = m_TransformWindow->Size();
    const Vector2 position = m_TransformWindow->AnchoredPosition();
    // Anchored positions count from the middle of the safe area, so a width of 1080 allows -540 to
    // 540.
    const Vector2 limit = m_RectTransform->Size() / 2.0f;
    return {ClampPivot(pivot.x, size.x, position.x, limit.x), ClampPivot(pivot.y, size.y, position.y, limit.y)};
}

// Leaves m_Pivot alone. A caller who wants another corner than UpperLeft sets it before the
// tooltip is placed.
void TooltipMenuData::Init(const Ref<engine::Transform>& target, const Ref<ITooltipData>& data, bool autoDisappear,
                           TextArguments arguments) {
    m_Target = target;
    m_TooltipData = data;
    m_AutoDisappear = autoDisappear;
    m_ArgsForDescription = std::move(arguments);
}
