/*
 * Follows objects that leave the view, with one indicator for each. The widget makes an indicator
 * from a template and hands it the shared transformer and bound; the indicator then listens to a
 * detector and a destroy notifier on its target. Visibility changes call Show and Hide, LateUpdate
 * places and turns the picture, and the target's end comes back to the widget as TargetDestroyed,
 * which leads to Untrack.
 */
#include "run/ui/offscreen_indicator.h"

#include "content/sprites/sprite_util.h"
#include "core/logging/debug_util.h"
#include "core/pools/scene_object_destroy_notifier.h"
#include "core/util/scene/component_util.h"
#include "engine/base/guarded.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "fx/animation/visibility_behaviours.h"
#include "ui/animation/rizev_behaviour.h"

using engine::SceneObject;

namespace DebugUtil = Core::DebugUtil;

void OffscreenObjectIndicator::Init(const ObjectIndicationInfo& info, const Ref<WorldToScreenTransformer>& transformer,
                                    const Ref<ScreenBound>& bound, const Ref<SceneObject>& target) {
    SetInfo(info);
    m_Target = target;
    m_Bound = bound;
    m_Transformer = transformer;
    // Needs m_Target, so it follows the assignments above.
    BindTarget();
    for (const Ref<RizevBehaviour>& animation : {m_HideAnimation, m_ShowAnimation, m_DestroyAnimation})
        animation->Init();
    // The destroy animation's end is what removes a shown indicator's object; Destroy only starts
    // the animation.
    m_DestroyAnimation->Controller()->RegisterActionOnEnd(Bind(this, &OffscreenObjectIndicator::DestroyInternal));
}

void OffscreenObjectIndicator::SetInfo(const ObjectIndicationInfo& info) {
    engine::RunGuarded([&] { SpriteUtil::SetImageSprite(m_Icon, info.Icon()); });
}

void OffscreenObjectIndicator::BindTarget() {
    m_Notifier = Core::Util::GetOrAddComponent<SceneObjectDestroyNotifier>(m_Target);
    m_Notifier->Destroyed += Bind(this, &OffscreenObjectIndicator::OnTargetDestroyed);

    if (!m_Target->TryGetComponent(m_Detector))
        m_Detector = m_Target->AddComponent<RendererVisibilityOffscreenDetection>();
    m_Detector->BecameOffScreen += Bind(this, &OffscreenObjectIndicator::Show);
    m_Detector->BecameOnScreen += Bind(this, &OffscreenObjectIndicator::Hide);
}

void OffscreenObjectIndicator::UnbindTarget() {
    // At once, so that tracking the object again in this frame gets new components.
    if (m_Detector) {
        m_Detector->BecameOffScreen -= Bind(this, &OffscreenObjectIndicator::Show);
        m_Detector->BecameOnScreen -= Bind(this, &OffscreenObjectIndicator::Hide);
        DestroyImmediate(Cast<engine::Component>(m_Detector));
    }
    if (m_Notifier) {
        m_Notifier->Destroyed -= Bind(this, &OffscreenObjectIndicator::OnTargetDestroyed);
        // Its other listeners would take its end for the object's.
        if (!m_Notifier->Destroyed) DestroyImmediate(m_Notifier);
    }
}

void OffscreenObjectIndicator::Start() {
    // If Show came before Start, the state is Shown and the object stays active.
    if (m_State == IndicatorState::Hidden) GetSceneObject()->SetActive(false);
}

void OffscreenObjectIndicator::Show() {
    // The state changes even when the object is gone, and a repeated call does nothing, so the
    // animation is not restarted.
    if (std::exchange(m_State, IndicatorState::Shown) == IndicatorState::Shown || !GetSceneObject()) return;
    m_HideAnimation->Stop();
    GetSceneObject()->SetActive(true);
    m_ShowAnimation->Play();
}

void OffscreenObjectIndicator::Hide() {
    if (std::exchange(m_State, IndicatorState::Hidden) == IndicatorState::Hidden || !GetSceneObject()) return;
    m_ShowAnimation->Stop();
    // The object is not switched off here, since the animation still has to play on it.
    m_HideAnimation->Play();
}

void OffscreenObjectIndicator::Destroy() {
    UnbindTarget();
    // Nothing of a hidden indicator is in view, so it goes at once without an animation.
    m_State == IndicatorState::Hidden ? DestroyInternal() : m_DestroyAnimation->Play();
}

void OffscreenObjectIndicator::LateUpdate() {
    if (m_Target) SetPositionAndRotation();
}

void OffscreenObjectIndicator::SetPositionAndRotation() {
    const Vector2 target = m_Transformer->Transform(m_Target->GetTransform()->Position());
    const ScreenPoint place = m_Bound->ClampInside(target.x, target.y);
    // The direction is taken in device points, the space of the transformed target, while the
    // position below is set in canvas points.
    const Vector2 direction = engine::Normalized(target - place.DevicePoint);
    const auto rect = Cast<engine::RectTransform>(GetTransform());
    rect->SetAnchoredPosition(place.CanvasPoint);
    // A target straight above gives 90 degrees, less 90 is 0, and the picture keeps pointing up.
    // One to the right gives 0, less 90 is -90, a quarter turn clockwise.
    rect->SetEulerAngles({0, 0, std::atan2(direction.y, direction.x) * engine::Rad2Deg + m_AdditiveAngle});
}

void OffScreenIndicatorWidget::Init(const Ref<engine::Camera>& cam) {
    DebugUtil::ArgumentNullCheck(cam, "cam");
    // The indicators share this transformer, so a new camera also reaches those already tracking.
    m_Transformer->SetCamera(cam);
}

void OffScreenIndicatorWidget::Track(const Ref<SceneObject>& target, const Ref<ObjectIndicationInfo>& info) {
    DebugUtil::ArgumentNullCheck(target, "target");
    DebugUtil::ArgumentNullCheck(info, "info");
    if (!target || !info) return;
    // A second call keeps the first indicator and its icon; the new info is not applied.
    if (IsTracking(target)) return DebugUtil::Warning(target->Name(), " is already being tracked");

    const Ref<OffscreenObjectIndicator> indicator = Instantiate(m_IndicatorTemplate, m_IndicatorsParent);
    indicator->Init(*info, m_Transformer, m_Bound, target);
    indicator->TargetDestroyed += Bind(this, [this, target] { Untrack(target); });
    m_TrackingIndicators.emplace(target, indicator);
    DebugUtil::Log("started tracking ", target->Name());
}

void OffScreenIndicatorWidget::Untrack(const Ref<SceneObject>& target) {
    if (!IsTracking(target)) return;
    const Ref<OffscreenObjectIndicator> indicator = m_TrackingIndicators.at(target);
    // The entry goes before the indicator does, so the object can be tracked again while the old
    // indicator still plays its destroy animation.
    m_TrackingIndicators.erase(target);
    if (indicator) indicator->Destroy();
    DebugUtil::Log("stopped tracking ", target->Name());
}

void OffScreenIndicatorWidget::UntrackAll() {
    // The map is emptied first and the loop runs over the old contents, so a call back into
    // Untrack finds nothing and cannot disturb the loop.
    for (const auto& [target, indicator] : std::exchange(m_TrackingIndicators, {})) {
        if (indicator) indicator->Destroy();
    }
    DebugUtil::Log("stopped tracking all objects");
}

QUOR_REGISTER(ObjectIndicationInfo) {
    QUOR_FIELDS(m_Icon);
}

QUOR_REGISTER(OffscreenObjectIndicator) {
    QUOR_FIELDS(m_Icon, m_HideAnimation, m_ShowAnimation, m_DestroyAnimation);
}

QUOR_REGISTER(OffScreenIndicatorWidget) {
    QUOR_FIELDS(m_IndicatorTemplate, m_DefaultIndicationInfo, m_IndicatorsParent, m_ScreenBound);
}
