/*
 * Implements the concrete tutorial layers: a message, a hint, a highlighted button, an overlay
 * widget and an input blocker, plus the helpers that lift a rectangle and place an image. OnOpen
 * reads the record and takes what the step needs, such as a pause, press handlers or a lifted
 * canvas, and OnClosed gives it back. The message, hint and button do not close themselves: they
 * call the record's callback, and its owner decides. OnClosed follows only after the closing
 * animation, so Update and presses can still arrive between the callback and the cleanup.
 */
#include "tutorial/canvas/tutorial_canvases.h"

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "content/bundles/bundle_handles.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/sprite.h"
#include "engine/input/input.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "ui/buttons/uber_button.h"

QUOR_ENUM(Tutorial::TutorialAnimation, None, DragHand, TapHand);
QUOR_ENUM(Tutorial::MessageLocation, Top, Mid, Bottom);
QUOR_ENUM(Tutorial::TutorialEndCondition, Duration, PlayerMoved, TapToEnd);
QUOR_ENUM(Tutorial::TutorialHintData::HintPosition, Top, Center, Bottom);

QUOR_REGISTER(Tutorial::TutorialMessageCanvas) {
    QUOR_FIELDS(m_MessageContainer, m_MessageLocations, m_TitleText, m_SubTitleText, m_HandImageTap, m_HandImageDrag,
                m_ImageParent, m_TargetPosition);
}
QUOR_REGISTER(Tutorial::TutorialHintCanvas) {
    QUOR_FIELDS(m_CloseButton, m_Icon, m_Container, m_BodyText, m_TapToContinue, m_Positions);
}
QUOR_REGISTER(Tutorial::TutorialButtonCanvas) {
    QUOR_FIELDS(m_HighlightFX);
}
QUOR_REGISTER(Tutorial::TutorialOverlayCanvas) {}
QUOR_REGISTER(Tutorial::TutorialDisableUIInputCanvas) {}
QUOR_REGISTER(Tutorial::TutorialHighlightFX) {
    QUOR_FIELDS(m_MaskObject, m_MaskSmoothness, m_Effect, m_OriginalHeight, m_OriginalWidth);
}

namespace Tutorial {

namespace {

void SetShown(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

// Reuses a canvas that the object already has and adds one otherwise. The caller must keep the
// result for DropLift, which destroys an added canvas but only switches off the sorting override
// on one that was there before.
bool LiftAboveTutorial(const Ref<engine::RectTransform>& target) {
    const Ref<engine::SceneObject> object = target->GetSceneObject();
    Ref<engine::Canvas> canvas = object->GetComponent<engine::Canvas>();
    const bool added = !canvas;
    if (added) canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(static_cast<int>(SortOrder::TutorialHiglight));
    return added;
}

void DropLift(const Ref<engine::RectTransform>& target, bool addedCanvas) {
    // The target may have been destroyed while it was lifted, in which case nothing is left to
    // undo.
    if (!target) return;
    const Ref<engine::Canvas> canvas = target->GetSceneObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    if (addedCanvas)
        engine::DestroyImmediate(canvas);
    else
        canvas->SetOverrideSorting(false);
}

// The message.

void TutorialMessageCanvas::OnOpen(const Ref<TutorialMessageData>& data) {
    m_OnClose = data->OnClose();
    m_TutorialData = data;
    // The canvas object is reused from message to message, so the time counted for the last one
    // must not carry over.
    m_Timer = 0;
    // The first image that a message names is loaded once, and every later message that names one shows it.
    if (!data->Image().empty()) SetShown(m_ImageParent->GetSceneObject(), true);
    if (!data->Image().empty() && !m_AssetHandle) {
        m_AssetHandle = ContentABM::Instance()->LoadAssetAsyncFromCatalog<engine::SceneObject>(data->Image());
        if (!m_AssetHandle) Core::DebugUtil::Error("[Tutorial] No message image named ", data->Image());
    }
    const int location = static_cast<int>(data->Location());
    // Bottom is 2 and so needs three locations; with fewer, or with an empty slot, the container
    // stays where the previous message left it.
    if (location >= 0 && location < CountOf(m_MessageLocations) && m_MessageLocations[location]) {
        m_MessageContainer->SetParent(m_MessageLocations[location], false);
        m_MessageContainer->SetAnchoredPosition(Vector2(0));
    }
    if (const auto layout = m_MessageContainer->GetSceneObject()->GetComponent<engine::LinearLayoutGroup>())
        layout->SetSpacing(data->TextSpacing());
    SetTitle(m_TitleText, data->Title());
    SetTitle(m_SubTitleText, data->SubTitle());
    SetShown(m_HandImageTap, data->Animation() == TutorialAnimation::TapHand);
    SetShown(m_HandImageDrag, data->Animation() == TutorialAnimation::DragHand);
    // Such a message ends on pointer input and not on m_Timer, so it can end while the pause
    // holds. OnClosed needs the handle to lift it.
    if (data->EndCondition() == TutorialEndCondition::TapToEnd)
        m_PauseHandle = Core::TimeScaleManager::StartTimeEvent(0, false);
}

void TutorialMessageCanvas::SetTitle(const Ref<engine::Text>& text, const std::string& key) const {
    if (!text) return;
    // An empty key blanks the text, so that a message without a title does not show the previous
    // one's.
    text->SetText(key.empty() ? std::string() : LocUtil::Localize(key, "\n"));
}

void TutorialMessageCanvas::Update() {
    // Empty before the first message and again after OnClosed, so an idle canvas counts and checks
    // nothing.
    if (!m_TutorialData) return;
    // Time counts while the image is still loading. With a Duration of 3 and an image that takes 4
    // seconds, the message ends in the first update that finds the image ready.
    m_Timer += engine::Time::DeltaTime();
    if (!m_TutorialData->Image().empty() && !IsImageReady()) return;
    if (HasEnded()) OnClose();
}

bool TutorialMessageCanvas::IsImageReady() {
    // An image that cannot be found shows nothing, and holds up nothing.
    if (!m_AssetHandle) return true;
    // A running load is the only case that holds the message back.
    if (!m_AssetHandle->IsDone()) return false;
    // The copy is made once and kept. Later messages only show its parent again, so it keeps the
    // place it got from the first target.
    if (m_Image) return true;
    const Ref<engine::SceneObject> image = m_AssetHandle->GetAsset();
    if (!image) return true;
    m_Image = ShowImageAtTarget(image, m_ImageParent, m_TargetPosition);
    return true;
}

bool TutorialMessageCanvas::HasEnded() const {
    switch (m_TutorialData->EndCondition()) {
        // The comparison is strict: a Duration of 3 ends in the first update in which the timer
        // has passed 3, not when it equals 3.
        case TutorialEndCondition::Duration: return m_Timer > m_TutorialData->Duration();
        case TutorialEndCondition::PlayerMoved: {
            const Ref<CombatUnitManager> units = CombatUnitManager::Get();
            const Ref<CombatUnit> player = units ? units->GetMainPlayer() : nullptr;
            // Without a manager or a main player the message keeps waiting.
            return player && player->IsMoving();
        }
        case TutorialEndCondition::TapToEnd: return engine::Input::WasPointerReleased();
    }
    return false;
}

void TutorialMessageCanvas::OnClose() {
    if (m_OnClose) m_OnClose();
}

void TutorialMessageCanvas::OnClosed() {
    // This is the class's own m_TutorialData, which hides the private field of the same name in
    // TutorialCanvasT. Emptying it stops Update, while TutorialData() still returns the last
    // record.
    m_TutorialData = nullptr;
    m_OnClose = nullptr;
    // Swapping in the invalid handle makes sure that a pause is ended once, and that messages that
    // started none skip this.
    if (const int32_t pause = std::exchange(m_PauseHandle, Core::TimeScaleManager::InvalidHandle());
        pause != Core::TimeScaleManager::InvalidHandle())
        Core::TimeScaleManager::EndTimeEvent(pause);
    SetShown(m_HandImageTap, false);
    SetShown(m_HandImageDrag, false);
    if (m_ImageParent) SetShown(m_ImageParent->GetSceneObject(), false);
}

// The hint.

void TutorialHintCanvas::OnInitialize() {
    // Bound once for the life of the canvas, so the button reports presses during the tap delay
    // too; OnClose filters them by m_ClickEnabled.
    m_CloseButton->RegisterOnActivePressed(Bind(this, &TutorialHintCanvas::OnClose));
    constexpr int positions = 3;
    // A wrong count is only logged. OnOpen checks the index again and leaves the container in
    // place when the slot is missing.
    if (CountOf(m_Positions) != positions)
        Core::DebugUtil::Error(
            Format("[TutorialHintCanvas] Positions does not contain the correct amount {0}", CountOf(m_Positions)));
}

void TutorialHintCanvas::OnOpen(const Ref<TutorialHintData>& data) {
    SetTransparentBackground(data->Transparency());
    // Stops the delay of an earlier hint, which would enable the tap too soon: one of 5 seconds,
    // started 4 seconds ago, would unlock this hint after 1 second.
    StopAllRoutines();
    StartRoutine(TapDelay(data->TapDelay()));
    m_OnClose = data->OnClose();
    const int position = static_cast<int>(data->Position());
    if (position >= 0 && position < CountOf(m_Positions) && m_Positions[position]) {
        m_Container->SetParent(m_Positions[position], true);
        m_Container->SetPosition(m_Positions[position]->Position() + data->Offset());
    }
    if (!data->Body().empty()) m_BodyText->SetText(LocUtil::Localize(data->Body()));
    m_Icon->GetSceneObject()->SetActive(data->ShowIcon());
    // A record without an icon keeps the sprite that the image already has, even when ShowIcon is
    // true.
    if (data->Icon()) m_Icon->SetSprite(data->Icon());
}

Routine TutorialHintCanvas::TapDelay(float seconds) {
    m_ClickEnabled = false;
    SetShown(m_TapToContinue, false);
    // Waits in real time, so a paused or slowed game does not lengthen the delay.
    co_await WaitRealSeconds(seconds);
    m_ClickEnabled = true;
    SetShown(m_TapToContinue, true);
}

void TutorialHintCanvas::OnClose() {
    // A press during the delay is dropped, not remembered; the player must press again.
    if (m_ClickEnabled && m_OnClose) m_OnClose();
}

void TutorialHintCanvas::OnClosed() {
    m_BodyText->SetText({});
    m_OnClose = nullptr;
}

// The button.

void TutorialButtonCanvas::OnOpen(const Ref<TutorialButtonData>& data) {
    Ref<TutorialWidget> widget;
    if (!TutorialWidgetManager::TryGet(data->ID(), widget)) {
        // Open has already activated the object, so it is switched off before the exception
        // leaves. The lookup comes first, so no handler is wired and nothing is lifted by then.
        GetSceneObject()->SetActive(false);
        throw engine::Exception(Format("[TutorialButtonCanvas] The WidgetID {0} does not exist!", data->ID().Name()));
    }
    m_Widget = m_TutorialWidget = widget;
    m_IsDone = false;
    SetTransparentBackground(data->Transparency());
    m_OnClose = data->OnClose();
    // A widget may carry either kind of button, both or neither; Wire skips what is missing.
    m_UberButton = widget->GetComponent<UberButton>();
    m_Button = widget->GetComponent<engine::Button>();
    m_RizevController = nullptr;
    Wire(true);
    // The lift and the frame's position use the highlight location when the widget names one. The
    // frame's size comes from the widget's own rectangle, read once here.
    m_HighlightedGO = widget->HighlightLocation() ? widget->HighlightLocation() : widget->GetRectTransform();
    m_AddedCanvas = LiftAboveTutorial(m_HighlightedGO);
    if (m_HighlightFX) LiftAboveTutorial(m_HighlightFX);
    widget->Focus();
    StopAllRoutines();
    StartRoutine(FollowTarget(widget->GetRectTransform()->Size()));
}

// Adds or removes one handler next to those the widget already has, so its normal action still
// runs. Removal builds the delegate anew and relies on it being equal to the one added, from the
// same object and method.
void TutorialButtonCanvas::Wire(bool wire) {
    const auto pressed = Bind(this, &TutorialButtonCanvas::OnClose);
    if (m_UberButton) {
        if (wire)
            m_UberButton->RegisterOnActivePressed(pressed);
        else
            m_UberButton->UnregisterOnActivePressed(pressed);
    }
    if (m_Button) {
        if (wire)
            m_Button->Clicked += pressed;
        else
            m_Button->Clicked -= pressed;
    }
}

Routine TutorialButtonCanvas::FollowTarget(Vector2 size) {
    // Ends when the step is done or when OnClosed empties m_HighlightedGO. The position is polled
    // every m_UpdateDelay, 0.2 seconds, so the frame can trail a moving widget by that much.
    while (!m_IsDone && m_HighlightFX && m_HighlightedGO) {
        m_HighlightFX->SetPosition(m_HighlightedGO->Position());
        m_HighlightFX->SetSize(engine::UiAxis::Vertical, size.y);
        m_HighlightFX->SetSize(engine::UiAxis::Horizontal, size.x);
        co_await WaitSeconds(m_UpdateDelay);
    }
}

void TutorialButtonCanvas::OnClose() {
    // A widget with both kinds of button can report one press twice; the second call stops here.
    if (m_IsDone) return;
    if (m_TutorialWidget) m_TutorialWidget->Unfocus();
    m_IsDone = true;
    // The callback is taken out of the field before it runs, so if it opens this canvas again, the
    // new m_OnClose is not wiped afterwards.
    if (const OnCloseCallback callback = std::exchange(m_OnClose, nullptr)) callback();
}

void TutorialButtonCanvas::OnClosed() {
    m_IsDone = true;
    // Must come before the button references are emptied below, or the handlers would stay on the
    // widget and fire on later presses.
    Wire(false);
    // Covers a close without a press; after a press, OnClose has already unfocused the widget.
    if (m_TutorialWidget) m_TutorialWidget->Unfocus();
    DropLift(std::exchange(m_HighlightedGO, nullptr), m_AddedCanvas);
    m_UberButton = nullptr;
    m_Button = nullptr;
    m_TutorialWidget = m_Widget = nullptr;
}

// The overlay.

void TutorialOverlayCanvas::OnInitialize() {
    // Hides the prepared widgets once at registration, so that OnOpen only has to show the one it
    // needs.
    for (const Ref<TutorialWidget>& widget : GetComponentsInChildren<TutorialWidget>(true)) {
        widget->Initialize();
        widget->GetSceneObject()->SetActive(false);
    }
}

void TutorialOverlayCanvas::OnOpen(const Ref<TutorialOverlayData>& data) {
    // The search goes through the widget manager by ID, not through the children, so the widget
    // must be registered there by now.
    if (!TutorialWidgetManager::TryGet(data->ID(), m_TutorialWidget)) {
        GetSceneObject()->SetActive(false);
        throw engine::Exception(Format("[TutorialButtonCanvas] The Button ID {0} does not exist!", data->ID().Name()));
    }
    m_TutorialWidget->GetSceneObject()->SetActive(true);
}

void TutorialOverlayCanvas::OnClosed() {
    if (const Ref<TutorialWidget> widget = std::exchange(m_TutorialWidget, nullptr))
        widget->GetSceneObject()->SetActive(false);
}

void TutorialDisableUIInputCanvas::OnOpen(const Ref<TutorialDisableUIInputData>& data) {
    SetTransparentBackground(data->Background());
}

// The frame.

void TutorialHighlightFX::OnEnable() {
    UiBehaviour::OnEnable();
    // The base runs on every enable, but the rectangle is fetched only on the first.
    if (std::exchange(m_IsSet, true)) return;
    m_ThisObject = GetRectTransform();
}

void TutorialHighlightFX::Update() {
    // The width check also keeps the division below from dividing by zero.
    if (!m_Effect || !m_ThisObject || m_OriginalWidth <= 0) return;
    // At a width of 250 against an original 500, the effect is scaled by 0.5 both across and down;
    // the height is not consulted.
    const float scale = m_ThisObject->Size().x / m_OriginalWidth;
    m_Effect->GetTransform()->SetLocalScale(Vector3(scale, scale, 1));
}

Ref<engine::SceneObject> ShowImageAtTarget(const Ref<engine::SceneObject>& image,
                                           const Ref<engine::RectTransform>& parent,
                                           const Ref<engine::SceneObject>& target) {
    const Ref<engine::SceneObject> shown = engine::Instantiate(image, parent);
    shown->GetTransform()->SetLocalScale(Vector3(1));
    const Ref<engine::Camera> camera = engine::Camera::Main();
    Vector2 local;
    // Without a target or a main camera, or when the screen point cannot be mapped into the
    // parent, the copy stays where Instantiate put it.
    if (target && camera) {
        // The target lives in the world and the image in the interface, so the position goes from
        // world to screen and then into the parent's local space.
        const Vector3 screen = camera->WorldToScreenPoint(target->GetTransform()->Position());
        if (parent->TryScreenToLocalPoint(Vector2(screen), nullptr, local))
            shown->GetTransform()->SetLocalPosition(Vector3(local, 0));
    }
    return shown;
}

} // namespace Tutorial
