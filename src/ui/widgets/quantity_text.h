#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/ui/graphics/text.h"

/// Writes an amount into a text: through a format with one placeholder, or without one as "x5".
class QuantityText {
    QUOR_TYPE(QuantityText);

public:
    QuantityText() = default;
    QuantityText(Ref<engine::Text> text, std::string format) : m_Text(std::move(text)), m_Format(std::move(format)) {}

    /// These do nothing without a text.
    void SetQuantity(const std::string& quantity) const;
    void SetQuantity(int quantity) const;
    void SetActive(bool active) const;

    /// These throw without one.
    void SetAlignment(engine::TextAnchor alignment) const;
    void Clear() const;

private:
    Ref<engine::Text> m_Text;
    std::string m_Format;
};
