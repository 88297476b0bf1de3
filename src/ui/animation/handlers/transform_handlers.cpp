/*
 * Moves, turns and scales a target from the progress that each `AnimateValues` is given. Jitter,
 * rotation and scale blend a curve with the straight line between its ends through
 * `KeptCurveEnds`; jitter and rotation also remember the pose they first found, for `ResetTarget`.
 * The flight to a destination fixes its origin, arc and length as it is initialised, but reads
 * both end points again at each step.
 */
#include "ui/animation/handlers/transform_handlers.h"

#include "core/util/geometry/geometry_util.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

QUOR_REGISTER(UI::UIJitterAnimationHandler) {
    QUOR_FIELDS(m_Magnitude);
}

QUOR_REGISTER(UI::UIRotationHandler) {
    QUOR_FIELDS(m_Magnitude);
}

QUOR_REGISTER(UI::UIScaleAnimationHandler) {
    QUOR_FIELDS(m_Magnitude);
}

QUOR_REGISTER(UI::UITranslateToAnimationHandler) {
    QUOR_FIELDS(m_AnimateTo, m_AnimateFrom);
}

namespace UI {

namespace {

// A range that is empty, reversed or no wider than EPSILON gives `min` without drawing a random
// number: 3 to 1 gives 3.
float PickBetween(float min, float max) {
    return max - min > Core::Util::EPSILON ? engine::Random::Range(min, max) : min;
}

} // namespace

void UIJitterAnimationHandler::AnimateValues(float progress) {
    // Must come before the first write. Nothing here clears it, so later plays reset to this same
    // position.
    if (!m_StartingPosition) m_StartingPosition = m_Target->LocalPosition();
    // With a line value of 5, a curve value of 8 and a magnitude of 0.5 the result is 6.5; a
    // magnitude of 2 overshoots the curve to 11, as the blend is not clamped.
    m_Target->SetLocalPosition({m_XEnds.Blend(m_Animation->m_XPosCurve, progress, m_Magnitude),
                                m_YEnds.Blend(m_Animation->m_YPosCurve, progress, m_Magnitude),
                                m_Target->LocalPosition().z});
}

void UIJitterAnimationHandler::ResetTarget() {
    if (m_StartingPosition) m_Target->SetLocalPosition(*m_StartingPosition);
}

void UIRotationHandler::AnimateValues(float progress) {
    Vector3 angles = m_Target->EulerAngles();
    if (!m_StartingEulers) m_StartingEulers = angles;
    angles.z = m_ZEnds.Blend(m_Animation->m_ZRotationCurve, progress, m_Magnitude);
    m_Target->SetEulerAngles(angles);
}

void UIRotationHandler::ResetTarget() {
    if (m_StartingEulers) m_Target->SetEulerAngles(*m_StartingEulers);
}

void UIScaleAnimationHandler::AnimateValues(float progress) {
    static_assert(offsetof(UIScaleAnimationHandler, m_XEnds) >= FrameLineEnd() + 64 &&
                      offsetof(UIScaleAnimationHandler, m_Magnitude) + sizeof(m_Magnitude) <= FrameLineEnd() + 128,
                  "a frame of a scale reads one line beyond the base's, and not the one that the references start");
    engine::Transform& target = *LiveTarget();
    const UIScaleAnimation& animation = *LiveAnimation();
    const engine::Curve& xCurve = animation.m_XScaleCurve;
    const engine::Curve& yCurve = animation.m_YScaleCurve;
    // Most scales are even, their two curves written alike: the y curve is then not evaluated, as it gives the x
    // value. Whether they are alike is compared again only when either curve's ends are taken again.
    const bool xKept = m_XEnds.Keep(xCurve);
    // `Keep` on the y curve stands first, as a true `xKept` would otherwise skip it, and
    // `BlendKept` needs both ends kept.
    if (m_YEnds.Keep(yCurve) || xKept) m_YEnds.NoteAlike(yCurve == xCurve);
    const float x = m_XEnds.BlendKept(xCurve, progress, m_Magnitude);
    const float y = m_YEnds.Alike() ? x : m_YEnds.BlendKept(yCurve, progress, m_Magnitude);
    target.SetLocalScale({x, y, target.LocalScale().z});
}

void UITranslateToAnimationHandler::SetAnimateTo(const Ref<engine::RectTransform>& destination) {
    // Ends a running play while the old destination is still set, so the target lands there and
    // the end callback runs before the change.
    KillAnimation();
    m_AnimateTo = destination;
}

void UITranslateToAnimationHandler::SetAnimateFrom(const Ref<engine::RectTransform>& start) {
    KillAnimation();
    m_AnimateFrom = start;
}

float UITranslateToAnimationHandler::GetContentDuration() const {
    // During a play the length may have been worked out from distance and speed, so that value is
    // the one to report.
    return IsPlaying() ? m_ContentDuration : UICustomAnimationHandler::GetContentDuration();
}

void UITranslateToAnimationHandler::InitializeCustomAnimation() {
    if (!m_AnimateTo) {
        KillAnimation();
        engine::Log::Error(Name() + "UITranslateToAnimationHandler.Initialize: Nothing to animate to.");
        return;
    }
    // Must be set before the length below, as `StartPoint` falls back on it.
    m_OriginPosition = m_Target->Position();
    m_ArcHeight = PickBetween(m_Animation->m_MinArcHeight, m_Animation->m_MaxArcHeight);
    m_ArcApexPosition = PickBetween(m_Animation->m_MinArcApexPosition, m_Animation->m_MaxArcApexPosition);
    if (ValidateTimeValue(m_ContentDuration) == DIFFER_DURATION) {
        m_ContentDuration =
            m_Animation->m_Speed > 0 ? engine::Distance(StartPoint(), EndPoint()) / m_Animation->m_Speed : 0;
    }
}

// The curve turns progress into the share of the arc covered. As the end points are read afresh,
// the path follows a destination that moves, while the length stays as it was.
void UITranslateToAnimationHandler::AnimateValues(float progress) {
    if (!m_AnimateTo) return;
    const float share = m_Animation->m_MovementCurve.Evaluate(progress);
    MoveTarget(Core::Util::Lerp2DArc4(StartPoint(), EndPoint(), m_ArcHeight, m_ArcApexPosition, share));
}

// Runs for a finished and an interrupted play alike. The callback comes last, so it finds the
// target already moved, and it stays set for later plays.
void UITranslateToAnimationHandler::OnAnimationEnd(bool) {
    if (m_Target && m_AnimateTo) MoveTarget(EndPoint());
    if (callbackDelete) callbackDelete();
}

void UITranslateToAnimationHandler::MoveTarget(Vector2 point) const {
    m_Target->SetPosition({point, m_Target->Position().z});
}

} // namespace UI
