#pragma once

#include "engine/base/color.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Brush;
class Material;

/// Something that a canvas draws in its object's rectangle, and that pointers can hit. An object has at most one.
/// Every graphic obeys masks.
class Graphic : public UiBehaviour {
    QUOR_TYPE(Graphic);

public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { SetAndRedraw(m_Color, color); }

    /// Empty for the default look.
    const Ref<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(const Ref<Material>& material) { SetAndRedraw(m_Material, material); }

    /// Whether its rectangle stops pointers, however transparent it is.
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    /// Multiplies the colour when it is drawn, so that a graphic can be faded or dimmed without losing its own.
    const Color& RendererTint() const { return m_RendererTint; }
    void SetRendererTint(const Color& tint) { SetAndRedraw(m_RendererTint, tint); }
    float RendererAlpha() const { return m_RendererTint.a; }
    void SetRendererAlpha(float alpha) { SetRendererTint(m_RendererTint.WithAlpha(alpha)); }

    Ref<Canvas> GetCanvas() const { return GetRectTransform()->GetCanvas(); }

    /// Draws it in its own space.
    virtual void Paint(Brush& brush) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_Color = Color::White;
    Ref<Material> m_Material;
    bool m_RaycastTarget = true;
    Color m_RendererTint = Color::White;
};

} // namespace engine
