#include "ui/widgets/quantity_text.h"

#include "engine/base/format.h"
#include "engine/scene/scene_object.h"

void QuantityText::SetQuantity(const std::string& quantity) const {
    if (m_Text) m_Text->SetText(m_Format.empty() ? "x" + quantity : Format(m_Format, quantity));
}

void QuantityText::SetActive(bool active) const {
    if (m_Text) m_Text->GetSceneObject()->SetActive(active);
}
