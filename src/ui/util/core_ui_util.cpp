#include "ui/util/core_ui_util.h"

#include "core/util/util.h"
#include "engine/gfx/material.h"
#include "engine/ui/graphics/graphic.h"

using engine::Material;

namespace Core::UIUtil {

Ref<Material> GetGreyscaleMat() {
    const auto material = New<Material>();
    material->Shader = Material::GreyscaleShader;
    material->SetFloat(Material::GreyscaleAmountProperty, 1);
    material->SetFloat(Material::BrightnessProperty, 1);
    material->SetColor(Material::GreyscaleTintProperty, Color::White);
    return material;
}

void SetGreyscale(engine::Graphic& graphic, float amount, float brightness, const Color& tint) {
    if (amount <= Util::EPSILON) {
        graphic.SetMaterial(nullptr);
        return;
    }
    const Ref<Material> material = GetGreyscaleMat();
    material->SetFloat(Material::GreyscaleAmountProperty, amount);
    material->SetFloat(Material::BrightnessProperty, brightness);
    if (tint != Color::Clear) material->SetColor(Material::GreyscaleTintProperty, tint);
    graphic.SetMaterial(material);
}

void SetGreyscale(engine::Graphic& graphic, bool grey, float brightness, const Color& tint) {
    SetGreyscale(graphic, grey ? 1.0f : 0.0f, brightness, tint);
}

void SetGreyscale(engine::SceneObject& sceneObject, bool grey, float brightness, const Color& tint) {
    for (const auto& graphic : sceneObject.GetComponentsInChildren<engine::Graphic>())
        SetGreyscale(*graphic, grey, brightness, tint);
}

} // namespace Core::UIUtil
