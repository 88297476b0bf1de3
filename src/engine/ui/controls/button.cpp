/*
 * Turns presses into a held flag and a click event, and recomputes the graphic's tint from the
 * held and interactable states whenever one of its handlers changes them.
 */
#include "engine/ui/controls/button.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/graphic.h"

QUOR_REGISTER(engine::Button) {
    QUOR_FIELDS(m_PressedBrightness, m_DisabledBrightness);
}

namespace engine {

void Button::OnPointerDown(const PointerEvent&) {
    m_Held = AcceptsInput();
    UpdateTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    m_Held = false;
    UpdateTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (AcceptsInput()) Clicked();
}

void Button::OnEnable() {
    Control::OnEnable();
    UpdateTint();
}

void Button::OnDisable() {
    Control::OnDisable();
    m_Held = false;
    UpdateTint();
}

void Button::UpdateTint() const {
    const Ref<Graphic> graphic = GetComponent<Graphic>();
    if (!graphic) return;
    const float brightness = !Interactable() ? m_DisabledBrightness : m_Held ? m_PressedBrightness : 1;
    // The renderer alpha is read back and passed through, so a fade set elsewhere survives the
    // change of brightness.
    graphic->SetRendererTint({brightness, brightness, brightness, graphic->RendererAlpha()});
}

} // namespace engine
