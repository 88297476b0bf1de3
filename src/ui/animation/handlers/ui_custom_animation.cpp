/*
 * Registers the animation content types for reflection, and settles whether an arc move is timed
 * by its duration or by its speed.
 */
#include "ui/animation/handlers/ui_custom_animation.h"

#include "engine/reflect/register.h"
#include "ui/animation/handlers/ui_base_animation_handler.h"

QUOR_REGISTER(UI::UICustomAnimation) {
    QUOR_FIELDS(m_ContentDuration);
}

QUOR_REGISTER(UI::UIAlphaAnimation) {
    QUOR_FIELDS(m_AlphaCurve);
}

QUOR_REGISTER(UI::UIColorAnimation) {
    QUOR_FIELDS(m_ColorGradient, m_SourceColorCurve);
}

QUOR_REGISTER(UI::UIJitterAnimation) {
    QUOR_FIELDS(m_XPosCurve, m_YPosCurve);
}

QUOR_REGISTER(UI::UIRotationAnimation) {
    QUOR_FIELDS(m_ZRotationCurve);
}

QUOR_REGISTER(UI::UIScaleAnimation) {
    QUOR_FIELDS(m_XScaleCurve, m_YScaleCurve, m_ZScaleCurve);
}

QUOR_REGISTER(UI::UITranslateToAnimation) {
    QUOR_FIELDS(m_Speed, m_MinArcHeight, m_MaxArcHeight, m_MinArcApexPosition, m_MaxArcApexPosition, m_MovementCurve);
}

void UI::UITranslateToAnimation::OnValidate() {
    m_ContentDuration = UIBaseAnimationHandler::ValidateTimeValue(m_ContentDuration);
    // A duration of 0 or more sets the speed to -1, while a negative one puts the speed in force,
    // raised to at least 0.
    m_Speed = m_ContentDuration < 0 ? std::max(m_Speed, 0.0f) : -1;
}
