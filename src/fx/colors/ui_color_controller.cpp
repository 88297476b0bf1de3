/*
 * Puts a palette colour on a graphic, by key through the director or straight from the default
 * entry, and remembers the last key to skip repeats.
 */
#include "fx/colors/ui_color_controller.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/graphic.h"
#include "fx/colors/color_director.h"
#include "fx/colors/so_color_value.h"

QUOR_REGISTER(UIColorController) {
    QUOR_FIELDS(m_Color, m_Graphic);
    QUOR_METHOD(ChangeColor);
    QUOR_METHOD(SetColorToDefault);
}

void UIColorController::Awake() {
    if (m_Color && !m_Color->Name().empty()) ChangeColor(m_Color->Name());
}

void UIColorController::ChangeColor(const std::string& colorKey) {
    if (colorKey == m_CurrentColor) return;
    // Stored before the lookup, so a key that failed is not tried again until another has been
    // asked for.
    m_CurrentColor = colorKey;
    Director::GetOrCreate<ColorDirector>()->TryApplyTo(colorKey, m_Graphic);
}

void UIColorController::SetColorToDefault() {
    if (!m_Color || !m_Graphic || m_Color->Name() == m_CurrentColor) return;
    m_CurrentColor = m_Color->Name();
    m_Graphic->SetColor(m_Color->GetColor());
}
