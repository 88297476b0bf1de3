#pragma once

#include "engine/base/containers.h"
#include "ui/world/offscreen_detection.h"

namespace engine {
class Image;
}

class RizevBehaviour;
class SceneObjectDestroyNotifier;

class ObjectIndicationInfo : public virtual Object {
    QUOR_TYPE(ObjectIndicationInfo);

public:
    explicit ObjectIndicationInfo(std::string icon = {}) : m_Icon(std::move(icon)) {}

    /// A sprite's name; may be empty.
    const std::string& Icon() const { return m_Icon; }

private:
    std::string m_Icon;
};

/// Stands at the edge of the screen and points at its target while that is out of view.
class OffscreenObjectIndicator : public engine::Behaviour {
    QUOR_TYPE(OffscreenObjectIndicator);

public:
    enum class IndicatorState { Hidden, Shown };

    void Init(const ObjectIndicationInfo& info, const Ref<WorldToScreenTransformer>& transformer,
              const Ref<ScreenBound>& bound, const Ref<engine::SceneObject>& target);
    void SetInfo(const ObjectIndicationInfo& info);
    void Show();
    void Hide();
    /// Lets go of the target at once; a shown indicator goes after its animation.
    void Destroy();
    void SetPositionAndRotation();

    IndicatorState State() const { return m_State; }
    const Ref<engine::SceneObject>& Target() const { return m_Target; }

    Event<> TargetDestroyed;

private:
    /// The picture points up.
    static constexpr float m_AdditiveAngle = -90;

    void Start() override;
    void LateUpdate() override;
    void BindTarget();
    void UnbindTarget();
    void OnTargetDestroyed(const Ref<engine::SceneObject>&) { TargetDestroyed(); }
    void DestroyInternal() { engine::Destroy(GetSceneObject()); }

    Ref<engine::Image> m_Icon;
    Ref<RizevBehaviour> m_HideAnimation;
    Ref<RizevBehaviour> m_ShowAnimation;
    Ref<RizevBehaviour> m_DestroyAnimation;

    IndicatorState m_State = IndicatorState::Hidden;
    Ref<engine::SceneObject> m_Target;
    Ref<ScreenBound> m_Bound;
    Ref<WorldToScreenTransformer> m_Transformer;
    Ref<IOffscreenDetection> m_Detector;
    Ref<SceneObjectDestroyNotifier> m_Notifier;
};

/// Keeps an indicator for each tracked object. The indicators' parent covers an overlay canvas.
class OffScreenIndicatorWidget : public engine::Behaviour {
    QUOR_TYPE(OffScreenIndicatorWidget);

public:
    void Init(const Ref<engine::Camera>& cam);
    bool IsTracking(const Ref<engine::SceneObject>& target) const { return m_TrackingIndicators.contains(target); }
    void Track(const Ref<engine::SceneObject>& target) { Track(target, m_DefaultIndicationInfo); }
    void Track(const Ref<engine::SceneObject>& target, const Ref<ObjectIndicationInfo>& info);
    void Untrack(const Ref<engine::SceneObject>& target);
    void UntrackAll();

private:
    void OnEnable() override { m_Bound = New<ScreenBound>(m_ScreenBound); }

    Ref<OffscreenObjectIndicator> m_IndicatorTemplate;
    Ref<ObjectIndicationInfo> m_DefaultIndicationInfo = New<ObjectIndicationInfo>();
    Ref<engine::Transform> m_IndicatorsParent;
    /// Where indicators may stand.
    Ref<engine::RectTransform> m_ScreenBound;

    OrderedMap<Ref<engine::SceneObject>, Ref<OffscreenObjectIndicator>> m_TrackingIndicators;
    Ref<ScreenBound> m_Bound;
    Ref<WorldToScreenTransformer> m_Transformer = New<WorldToScreenTransformer>();
};
