/*
 * Maps the distance between two elements to a local scale for one of them. Update watches this
 * object's own position and the reference's, and calls SetScale only when one has moved; both
 * setters call it at once.
 */
#include "ui/widgets/relative_position_scaler.h"

#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"

using engine::RectTransform;

void UIRelativePositionScalerBehaviour::Awake() {
    if (!m_ScaleTarget && m_UseSelfAsScaleTargetIfNull) m_ScaleTarget = Cast<RectTransform>(GetTransform());
}

void UIRelativePositionScalerBehaviour::SetRelativeTransform(const Ref<RectTransform>& relativeTo) {
    m_RelativeTo = relativeTo;
    SetScale();
}

void UIRelativePositionScalerBehaviour::SetScaleTarget(const Ref<RectTransform>& target) {
    m_ScaleTarget = target;
    SetScale();
}

void UIRelativePositionScalerBehaviour::SetScale() {
    if (!m_RelativeTo || !m_ScaleTarget) return;
    // The distance is taken in the local space of m_RelativeTo, so m_MinDistance and m_MaxDistance
    // are in its units.
    m_ScaleTarget->SetLocalScale(
        ScaleAt(engine::Magnitude(m_RelativeTo->InverseTransformPoint(m_ScaleTarget->Position()))));
}

Vector3 UIRelativePositionScalerBehaviour::ScaleAt(float distance) const {
    if (distance < m_MinDistance) return m_MinScale;
    if (distance > m_MaxDistance) return m_MaxScale;
    // With the defaults of 10 and 100, a distance of 55 lies halfway: 0.5, stretched to the
    // curve's end time of 1.
    const float time = engine::InverseLerp(m_MinDistance, m_MaxDistance, distance) * m_SampleCurve.EndTime();
    // Unclamped, so a curve that overshoots 1 carries the scale past m_MaxScale.
    return engine::LerpUnclamped(m_MinScale, m_MaxScale, m_SampleCurve.Evaluate(time));
}

void UIRelativePositionScalerBehaviour::Update() {
    if (!m_RelativeTo || !m_ScaleTarget) return;
    const Vector3 position = GetTransform()->Position();
    const Vector3 relativeTo = m_RelativeTo->Position();
    // m_LastPosition is empty at first, so the first frame with both transforms scales.
    const bool still = m_LastPosition && engine::Approximately(*m_LastPosition, position) &&
                       engine::Approximately(m_LastRelativeToPosition, relativeTo);
    if (still) return;
    m_LastPosition = position;
    m_LastRelativeToPosition = relativeTo;
    SetScale();
}

QUOR_REGISTER(UIRelativePositionScalerBehaviour) {
    QUOR_FIELDS(m_ScaleTarget, m_UseSelfAsScaleTargetIfNull, m_RelativeTo, m_MinDistance, m_MaxDistance, m_MinScale,
                m_MaxScale, m_SampleCurve);
}
