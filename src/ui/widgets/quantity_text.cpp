/*
 * Passes an amount to a text label; the int overload goes through the string one, so both are
 * formatted alike.
 */
#include "ui/widgets/quantity_text.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(QuantityText) {
    QUOR_FIELDS(m_Text, m_Format);
}

void QuantityText::SetQuantity(const std::string& quantity) const {
    // With the format "{0} left" an amount of 5 reads "5 left".
    if (m_Text) m_Text->SetText(m_Format.empty() ? "x" + quantity : Format(m_Format, quantity));
}

void QuantityText::SetQuantity(int quantity) const {
    SetQuantity(engine::ToString(quantity));
}

void QuantityText::SetActive(bool active) const {
    if (m_Text) m_Text->GetSceneObject()->SetActive(active);
}

void QuantityText::SetAlignment(engine::TextAnchor alignment) const {
    m_Text->SetAlignment(alignment);
}

void QuantityText::Clear() const {
    // Empties the text but leaves its object active, unlike SetActive(false).
    m_Text->SetText("");
}
