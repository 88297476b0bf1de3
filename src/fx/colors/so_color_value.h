#pragma once

#include "core/util/assets/so_cache_name.h"
#include "engine/base/color.h"

namespace engine {
class Graphic;
class Material;
class Text;
} // namespace engine

/// A named entry of the palette: a colour or a material. Applying it to an absent graphic does nothing.
class SOColorValue : public Core::SOCacheName {
    QUOR_TYPE(SOColorValue);

public:
    enum class Type { Color, Material };

    Type ValueType() const { return m_ValueType; }
    const Color& GetColor() const { return m_Color; }
    const Ref<engine::Material>& GetMaterial() const { return m_Material; }

    /// A text always takes the colour; any other graphic what the value's type says.
    void ApplyTo(const Ref<engine::Text>& text) const;
    void ApplyTo(const Ref<engine::Graphic>& graphic) const { ApplyToInternal(graphic, m_ValueType); }
    void ApplyColorTo(const Ref<engine::Graphic>& graphic) const { ApplyToInternal(graphic, Type::Color); }
    void ApplyMaterialTo(const Ref<engine::Graphic>& graphic) const { ApplyToInternal(graphic, Type::Material); }

private:
    void ApplyToInternal(const Ref<engine::Graphic>& graphic, Type type) const;

    Type m_ValueType = Type::Color;
    Color m_Color = Color::White;
    Ref<engine::Material> m_Material;
};
