#pragma once

#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"

namespace engine {
class RectTransform;
}

/// Scales an element by its distance from another, as a carousel shrinks what scrolls away from its middle.
class UIRelativePositionScalerBehaviour : public engine::Behaviour {
    QUOR_TYPE(UIRelativePositionScalerBehaviour);

public:
    void SetRelativeTransform(const Ref<engine::RectTransform>& relativeTo);
    void SetScaleTarget(const Ref<engine::RectTransform>& target);
    /// Does nothing until it has both.
    void SetScale();

private:
    void Awake() override;
    void Update() override;
    Vector3 ScaleAt(float distance) const;

    Ref<engine::RectTransform> m_ScaleTarget;
    bool m_UseSelfAsScaleTargetIfNull = false;
    Ref<engine::RectTransform> m_RelativeTo;
    float m_MinDistance = 10;
    float m_MaxDistance = 100;
    /// The scales at the least and at the greatest distance.
    Vector3 m_MinScale{1.0f};
    Vector3 m_MaxScale{1.0f};
    engine::Curve m_SampleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    std::optional<Vector3> m_LastPosition;
    Vector3 m_LastRelativeToPosition;
};
