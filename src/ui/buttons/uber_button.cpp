/*
 * Turns pointer events into press animations, from which callbacks run. Awake makes a child hit
 * area that forwards the events: a pointer down starts the down animation, and a click or exit
 * stores a result. Update holds that result until the down animation is over, then plays the
 * pressed or the up animation, so even a quick tap shows the whole movement. Idle animations
 * belong to m_ActiveState, the others to PressControllers. Awake has to come before OnEnable and
 * LateUpdate, which use the hit area without a test.
 */
#include "ui/buttons/uber_button.h"

#include "core/util/vector_util.h"
#include "engine/base/format.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/layout_element.h"
#include "ui/animation/rizev_event.h"

using engine::PointerEvent;

QUOR_REGISTER(UberButton) {
    QUOR_FIELDS(m_Active, m_HitboxScale, m_SetHitboxAsFirstChild, m_ActiveIdle, m_ActiveDown, m_ActiveUp,
                m_ActivePressed, m_InactiveIdle, m_InactiveDown, m_InactiveUp, m_InactivePressed);
}

QUOR_REGISTER(UberButtonInputHandler) {
    // Every button makes its own hit area.
    type.Mark(engine::MadeByCode{});
}

QUOR_REGISTER(UberToggle) {
    QUOR_FIELDS(m_ToggleObject, m_ToggleState);
}

namespace {

// Callbacks are filed under a time in the animation, so unregistering takes the same `when` as
// registering did.
float StartTimeOf(UberButton::PressCallbackType when) {
    if (when == UberButton::PressCallbackType::OnAnimStart) return RizevEvent::AtStart;
    if (when == UberButton::PressCallbackType::OnAnimEnd) return RizevEvent::AtEnd;
    throw engine::Exception(Format("Unhandled {0}: {1}", "PressCallbackType", static_cast<int>(when)));
}

} // namespace

void UberButton::SetActive(bool active) {
    m_Active = active;
    // Enabling plays the idle animation anyway, and before that the states may not be set up.
    if (IsActiveAndEnabled()) m_ActiveState.SetState(active ? Active::Active : Active::Inactive);
}

void UberButton::RegisterOnActivePressed(const Action& action, PressCallbackType when) {
    m_ActivePressed->RegisterAction(action, StartTimeOf(when));
}

void UberButton::RegisterOnInactivePressed(const Action& action, PressCallbackType when) {
    m_InactivePressed->RegisterAction(action, StartTimeOf(when));
}

void UberButton::UnregisterOnActivePressed(const Action& action, PressCallbackType when) {
    m_ActivePressed->UnregisterAction(action, StartTimeOf(when));
}

void UberButton::UnregisterOnInactivePressed(const Action& action, PressCallbackType when) {
    m_InactivePressed->UnregisterAction(action, StartTimeOf(when));
}

void UberButton::SetInactiveInitializedState(const Ref<RizevController>& controller) {
    m_ActiveState.InitializeState(Active::Inactive, controller, GetSceneObject());
}

void UberButton::OnPointerDown(const PointerEvent&) {
    // While a pressed animation runs, a new press is refused. m_PointerDown stays false, so the
    // click that ends it has no effect either.
    if (m_ActivePressed->IsPlaying() || m_InactivePressed->IsPlaying()) return;
    m_PointerDown = true;
    // Drops a result that is still waiting for the down animation; otherwise Update could finish
    // this press with it. Two taps within one down animation therefore count as one press.
    m_Result = PressResult::None;
    (m_Active ? m_ActiveDown : m_InactiveDown)->Play();
}

void UberButton::StandardButtonClick() {
    if (m_StandardButton) m_StandardButton->Clicked();
}

void UberButton::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_ActiveIdle, m_ActiveDown, m_ActiveUp, m_ActivePressed, m_InactiveIdle,
                                           m_InactiveDown, m_InactiveUp, m_InactivePressed});
}

void UberButton::Awake() {
    m_ActiveState.InitializeState(Active::Active, m_ActiveIdle, GetSceneObject());
    ResetInactiveInitializedState();
    for (const auto& controller : PressControllers()) controller->Initialize(GetSceneObject());
    // This has to precede CreateHitArea, whose own image must go on receiving the pointer.
    for (const auto& graphic : GetComponentsInChildren<engine::Graphic>()) graphic->SetRaycastTarget(false);
    CreateHitArea();
    if (TryGetComponent(m_StandardButton)) RegisterOnActivePressed(Bind(this, &UberButton::StandardButtonClick));
}

void UberButton::OnEnable() {
    m_InputHandler->GetSceneObject()->SetActive(true);
    SetActive(m_Active);
}

void UberButton::OnDisable() {
    // Clearing both values keeps a press begun before disabling from completing once the button is
    // enabled again.
    m_Result = PressResult::None;
    m_PointerDown = false;
    if (m_InputHandler) m_InputHandler->GetSceneObject()->SetActive(false);
    m_ActiveState.Stop();
    for (const auto& controller : PressControllers()) controller->Stop();
}

void UberButton::Update() {
    if (m_Result == PressResult::None || m_ActiveDown->IsPlaying() || m_InactiveDown->IsPlaying()) return;
    // The exchange makes each result play once. m_Active is read only now, so a button whose state
    // changed during the down animation finishes with the animation and callbacks of its new
    // state.
    if (std::exchange(m_Result, PressResult::None) == PressResult::Pressed) {
        (m_Active ? m_ActivePressed : m_InactivePressed)->Play();
    } else {
        (m_Active ? m_ActiveUp : m_InactiveUp)->Play();
    }
}

// Cancels the button's own scale, so that a press animation does not shrink the hit area under the
// pointer. At a scale of 0.5 and a hitbox scale of 1 the child gets 2, and the product stays 1. A
// factor of 0 has no inverse, so the plain hitbox scale is used.
void UberButton::LateUpdate() {
    const Vector3 scale = GetTransform()->LocalScale();
    const auto undo = [this](float factor) { return factor == 0 ? m_HitboxScale : m_HitboxScale / factor; };
    const Vector3 wanted{undo(scale.x), undo(scale.y), undo(scale.z)};
    if (!Core::Util::Approximately(m_InputHandler->LocalScale(), wanted)) m_InputHandler->SetLocalScale(wanted);
}

// The idle controllers are left out because m_ActiveState binds and stops them.
std::array<Ref<RizevController>, 6> UberButton::PressControllers() const {
    return {m_ActiveDown, m_ActiveUp, m_ActivePressed, m_InactiveDown, m_InactiveUp, m_InactivePressed};
}

void UberButton::CreateHitArea() {
    // The area is created dormant so that its handlers are in place before it wakes; OnEnable
    // switches it on.
    const auto area = engine::SceneObject::CreateDormant("InputHandler", TypeOf<engine::RectTransform>());
    // Keeps a layout group on the button from giving the area a place among the real content.
    area->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    // The image cannot be seen, but it gives the pointer something to hit.
    area->AddComponent<engine::Image>()->SetColor(Color::Clear);
    const auto handler = area->AddComponent<UberButtonInputHandler>();
    handler->PointerClicked = Bind(this, &UberButton::OnPointerClick);
    handler->PointerWentDown = Bind(this, &UberButton::OnPointerDown);
    handler->PointerExited = Bind(this, &UberButton::OnPointerExit);

    m_InputHandler = Cast<engine::RectTransform>(area->GetTransform());
    m_InputHandler->SetParent(GetTransform(), false);
    m_InputHandler->FillParent();
    if (m_SetHitboxAsFirstChild) m_InputHandler->SetAsFirstSibling();
}

void UberButton::EndPress(PressResult result) {
    // The first event to end a press uses up the flag, so an exit after a click cannot turn
    // Pressed into Missed, and a click without an accepted down does nothing.
    if (std::exchange(m_PointerDown, false)) m_Result = result;
}

void UberButtonInputHandler::OnPointerClick(const PointerEvent& event) {
    if (PointerClicked) PointerClicked(event);
}

void UberButtonInputHandler::OnPointerDown(const PointerEvent& event) {
    if (PointerWentDown) PointerWentDown(event);
}

void UberButtonInputHandler::OnPointerExit(const PointerEvent& event) {
    if (PointerExited) PointerExited(event);
}

// Applies the state directly, with no animation or callback, so code can set it without causing a
// press.
void UberToggle::SetToggleState(bool state) {
    m_ToggleState = state;
    m_ToggleObject->GetSceneObject()->SetActive(state);
}

void UberToggle::Awake() {
    UberButton::Awake();
    // Only the active press is hooked, so an inactive toggle still animates but keeps its state.
    RegisterOnActivePressed(Bind(this, &UberToggle::Toggle));
}
