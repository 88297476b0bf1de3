/*
 * Runs a button that fans out choices along an arc, and the items that show them. A press on the
 * button moves the items out. Releasing away from the button takes m_SelectedData, or pulls the
 * items back if there is none; releasing on the button keeps them open, and a click on an item
 * then chooses. Either choice passes through OnItemSelected, which reports it, plays the chosen
 * item's animation and hides all items when that ends.
 */
#include "ui/widgets/radial_button.h"

#include "engine/base/containers.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "ui/animation/handlers/ui_base_animation_handler.h"

using engine::Curve;
using engine::PointerEvent;
using engine::RectTransform;

Ref<RectTransform> PointerTracker::GetRect() const {
    return Cast<RectTransform>(GetTransform());
}

bool PointerTracker::ContainsScreenPoint(Vector2 point) const {
    // The canvas's event camera is needed to convert the screen point, so the rectangle must be on
    // a canvas.
    return GetRect()->ContainsScreenPoint(point, GetRect()->GetCanvas()->EventCamera());
}

void RadialButtonItem::Awake() {
    if (!m_SelectAnimationHandler) return;
    // Subscribed once here, while Select merely swaps the callback, so repeated selections do not
    // add up listeners.
    m_SelectAnimationHandler->OnAnimationEndEvent() += Bind(this, &RadialButtonItem::OnSelectAnimationEnded);
}

void RadialButtonItem::Setup(const Ref<IRadialButtonData>& data, RadialButtonAction onEnter, RadialButtonAction onExit,
                             RadialButtonAction onClick) {
    // Clears the previous content first, so an item can be set up again with other data.
    CleanUp();
    m_Data = data;
    m_OnPointerEnterCallback = std::move(onEnter);
    m_OnPointerExitCallback = std::move(onExit);
    m_OnPointerClickCallback = std::move(onClick);
    m_Item = Instantiate(data->ContentTemplate(), m_ItemParent);
    if (data->ExpandToFit()) Cast<RectTransform>(m_Item->GetTransform())->FillParent();
    MakeSelectable();
}

void RadialButtonItem::Show(Vector2 target, float duration, const Curve& curve) {
    // Every showing starts at the centre, even if the item was still on its way back.
    GetRect()->SetAnchoredPosition({});
    MoveTo(target, duration, curve);
    MakeSelectable();
    GetSceneObject()->SetActive(true);
}

void RadialButtonItem::HideAnimated(float duration, const Curve& curve) {
    MoveTo({}, duration, curve);
    // Makes Update hide the item on arrival. Showing it again before then clears the flag through
    // MakeSelectable and so cancels the hiding.
    m_Hiding = true;
}

void RadialButtonItem::Select(const Delegate<void()>& onFinished) {
    m_SelectAnimationFinishedCallback = onFinished;
    // Without an animation the selection ends at once, so the callback runs before Select returns.
    m_SelectAnimationHandler ? m_SelectAnimationHandler->PlayAnimation() : OnSelectAnimationEnded();
}

void RadialButtonItem::OnSelectAnimationEnded() {
    if (m_SelectAnimationFinishedCallback) m_SelectAnimationFinishedCallback();
}

void RadialButtonItem::MakeSelectable() {
    m_Entered = m_Hiding = false;
    m_AllowSelection = true;
    SetupEnterStateObjects();
}

void RadialButtonItem::SetupEnterStateObjects() {
    for (const Ref<engine::SceneObject>& highlight : m_EnterStateObjects) highlight->SetActive(m_Entered);
}

void RadialButtonItem::MoveTo(Vector2 target, float duration, const Curve& curve) {
    // Starting from the current position lets a move that interrupts another continue without a
    // jump.
    m_StartPosition = GetRect()->AnchoredPosition();
    m_EndPosition = target;
    m_MoveDuration = std::max(0.0f, duration);
    m_MoveCurve = curve;
    // Zero starts a move. An empty timer, not a zero one, means that the item is at rest.
    m_MoveTimer = 0;
}

void RadialButtonItem::Update() {
    if (!m_MoveTimer) return;
    m_MoveTimer = std::min(*m_MoveTimer + engine::Time::DeltaTime(), m_MoveDuration);
    const bool arrived = *m_MoveTimer >= m_MoveDuration;
    // Progress is stretched over the curve's own length: 0.25 of 0.5 seconds on a curve that ends
    // at 2 evaluates it at 1. Using 1 on arrival avoids dividing by a duration of zero. The item
    // ends on its target if the curve ends at 1.
    const float progress = m_MoveCurve.Evaluate((arrived ? 1 : *m_MoveTimer / m_MoveDuration) * m_MoveCurve.EndTime());
    GetRect()->SetAnchoredPosition(engine::Lerp(m_StartPosition, m_EndPosition, progress));
    if (!arrived) return;
    m_MoveTimer.reset();
    if (m_Hiding) HideImmediate();
}

void RadialButtonItem::Hover(bool entered, const RadialButtonAction& callback) {
    // Once selection is off, the highlight stays as it was and no callback runs.
    if (!m_AllowSelection) return;
    m_Entered = entered;
    SetupEnterStateObjects();
    if (callback) callback(m_Data);
}

void RadialButtonItem::OnPointerUp(const PointerEvent&) {
    // Reading the flag also clears it, so one press gives at most one click. While clicks are not
    // allowed the flag is left untouched.
    if (m_AllowClicks && std::exchange(m_Clicked, false) && m_OnPointerClickCallback) m_OnPointerClickCallback(m_Data);
}

void RadialButton::Setup(const std::vector<Ref<IRadialButtonData>>& data, const RadialButtonAction& onSelected) {
    CleanUp();
    m_OnSelectedCallback = onSelected;
    for (const Ref<IRadialButtonData>& choice : data) CreateItem(choice);
}

void RadialButton::CleanUp() {
    // The list is emptied before the objects are destroyed, so it does not hold destroyed items.
    for (const Ref<RadialButtonItem>& item : std::exchange(m_Items, {})) Destroy(item->GetSceneObject());
}

void RadialButton::CreateItem(const Ref<IRadialButtonData>& data) {
    const Ref<RadialButtonItem> item = Instantiate(m_ItemTemplate, m_ItemParent ? m_ItemParent : GetRect());
    item->GetRect()->SetAnchoredPosition({});
    item->Setup(data, Bind(this, &RadialButton::OnItemEnter), Bind(this, &RadialButton::OnItemExit),
                Bind(this, &RadialButton::OnItemClicked));
    // Comes after Setup, which makes the item selectable; it then stays hidden until ShowItems.
    item->HideImmediate();
    m_Items.push_back(item);
}

Vector2 RadialButton::GetAnchoredPosition(int index, int total) const {
    // Both ends of the arc are used, and a single item sits at the start angle, which also avoids
    // dividing by zero.
    const float share = total > 1 ? static_cast<float>(index) / static_cast<float>(total - 1) : 0;
    const float angle = engine::Lerp(m_StartAngle, m_EndAngle, share) * engine::Deg2Rad;
    // Angle 0 points up and grows clockwise. Three items from -90 to 90 degrees at radius 100 land
    // at (-100, 0), (0, 100) and (100, 0).
    return m_Radius * Vector2(std::sin(angle), std::cos(angle));
}

void RadialButton::ShowItems() {
    m_SelectedData = nullptr;
    for (int i = 0; i < CountOf(m_Items); ++i) {
        m_Items[i]->Show(GetAnchoredPosition(i, CountOf(m_Items)), m_ItemMoveOutDuration, m_ItemMoveOutCurve);
        // The release that ends the opening press must not count as a click on an item.
        // OnPointerUp allows clicks once the button was released on itself.
        m_Items[i]->AllowClicks(false);
    }
}

void RadialButton::HideItemsUnselected() {
    for (const Ref<RadialButtonItem>& item : m_Items) item->HideAnimated(m_ItemMoveInDuration, m_ItemMoveInCurve);
}

void RadialButton::HideItemsSelected(const Ref<IRadialButtonData>& selected) {
    // Works on a copy, because Select may finish immediately and run its callback inside this
    // loop. All items lose selection, so hovering cannot change the choice while the animation
    // plays.
    for (const Ref<RadialButtonItem>& item : std::vector(m_Items)) {
        item->AllowSelection(false);
        if (item->Data() == selected) item->Select(Bind(this, &RadialButton::OnSelectedItemAnimationFinished));
    }
}

void RadialButton::OnItemClicked(const Ref<IRadialButtonData>& data) {
    m_SelectedData = data;
    OnItemSelected();
}

void RadialButton::OnItemSelected() {
    // Held in a local so that the callback cannot change which item is animated afterwards.
    const Ref<IRadialButtonData> selected = m_SelectedData;
    if (m_OnSelectedCallback) m_OnSelectedCallback(selected);
    HideItemsSelected(selected);
}

void RadialButton::OnSelectedItemAnimationFinished() {
    for (const Ref<RadialButtonItem>& item : m_Items) item->HideImmediate();
}

void RadialButton::OnPointerDown(const PointerEvent&) {
    if (!m_Entered) return;
    m_Clicked = false;
    ShowItems();
}

void RadialButton::OnPointerUp(const PointerEvent& event) {
    if (ContainsScreenPoint(event.Position)) {
        m_Clicked = true;
        for (const Ref<RadialButtonItem>& item : m_Items) item->AllowClicks(true);
        return;
    }
    // A release away from the button ends the gesture. The choice is then cleared so that a later
    // release cannot report it again.
    m_SelectedData ? OnItemSelected() : HideItemsUnselected();
    m_SelectedData = nullptr;
}

void RadialButton::Update() {
    // Applies while the items stay open after a release on the button: a press outside all of them
    // closes the fan without a choice.
    if (!m_Clicked || !engine::Input::WasPointerPressed()) return;
    const Vector2 pointer = engine::Input::PointerPosition();
    if (std::ranges::any_of(m_Items, [&](const auto& item) { return item->ContainsScreenPoint(pointer); })) return;
    m_Clicked = false;
    HideItemsUnselected();
}

QUOR_REGISTER(RadialButtonItem) {
    QUOR_FIELDS(m_EnterStateObjects, m_ItemParent, m_SelectAnimationHandler);
}

QUOR_REGISTER(RadialButton) {
    QUOR_FIELDS(m_Radius, m_StartAngle, m_EndAngle, m_ItemTemplate, m_ItemParent, m_ItemMoveOutDuration,
                m_ItemMoveOutCurve, m_ItemMoveInDuration, m_ItemMoveInCurve);
}
