/*
 * Moves a slider between the two values in the context of the run, and stays idle when the context
 * is of another kind or the object has no slider.
 */
#include "ui/animation/steps/dererev_animate_slider.h"

#include "engine/ui/controls/slider.h"
#include "ui/animation/steps/step_support.h"

QUOR_REGISTER(DererevAnimateSlider) {}

bool DererevAnimateSlider::Player::TryPlay(const Ref<IRizevContext>& context) {
    m_Context = Cast<RizevFromToPercentContext>(context);
    m_Slider = Target().GetComponent<engine::Slider>();
    if (!m_Context || !m_Slider) return false;

    m_Number = m_Context->FromValue();
    m_Slider->SetValue(m_Number);
    // A duration of 0 or less in the context leaves the definition's own in force.
    if (m_Context->Duration() > 0) Animation().SetDuration(m_Context->Duration());
    return true;
}

void DererevAnimateSlider::Player::OnUpdateTween(float time, float) {
    const float number = engine::Lerp(m_Context->FromValue(), m_Context->ToValue(), time);
    if (std::exchange(m_Number, number) != number) m_Slider->SetValue(number);
}

void DererevAnimateSlider::Player::OnEndTween(bool) {
    // Interrupted or not, the slider ends on the target value.
    m_Slider->SetValue(m_Context->ToValue());
}

std::string DererevAnimateSlider::OnEditorValidate(engine::SceneObject& target) const {
    return CheckComponent<engine::Slider>(target);
}
