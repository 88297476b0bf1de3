#pragma once

#include "engine/ui/graphics/text.h"

/// Writes an amount into a text: as "x5", or through a format with one placeholder.
class QuantityText {
public:
    QuantityText() = default;
    QuantityText(Ref<engine::Text> text, std::string format) : m_Text(std::move(text)), m_Format(std::move(format)) {}

    /// These do nothing without a text.
    void SetQuantity(const std::string& quantity) const;
    void SetQuantity(int quantity) const { SetQuantity(std::to_string(quantity)); }
    void SetActive(bool active) const;

    void SetAlignment(engine::TextAnchor anchor) const { m_Text->SetAlignment(anchor); }
    void Clear() const { m_Text->SetText({}); }

private:
    Ref<engine::Text> m_Text;
    std::string m_Format;
};
