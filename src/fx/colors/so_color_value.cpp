/*
 * Applies a palette entry to a UI graphic: the public overloads all end in one switch, which sets
 * either the colour or the material and leaves the other as it was.
 */
#include "fx/colors/so_color_value.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_ENUM(SOColorValue::Type, Color, Material);

QUOR_REGISTER(SOColorValue) {
    QUOR_FIELDS(m_ValueType, m_Color, m_Material);
}

void SOColorValue::ApplyTo(const Ref<engine::Text>& text) const {
    ApplyColorTo(text);
}

void SOColorValue::ApplyToInternal(const Ref<engine::Graphic>& graphic, Type type) const {
    if (!graphic) return;
    switch (type) {
        case Type::Color: return graphic->SetColor(m_Color);
        case Type::Material: return graphic->SetMaterial(m_Material);
    }
    // Reached only when the type is neither of the two enumerators.
    throw engine::NotSupportedException(Format("Unsupported Type: {0}", m_ValueType));
}
