/*
 * Gives a graphic a private copy of its current material and records the copies on a component of
 * the same object, which destroys them with itself.
 */
#include "fx/filters/graphic_material_instance.h"

#include "engine/gfx/material.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/graphic.h"

QUOR_REGISTER(GraphicMaterialInstance) {
    // Added to a graphic the first time its materials are changed.
    type.Mark(engine::MadeByCode{});
}

Ref<engine::Material> GraphicMaterialInstance::InstatiateCopy(engine::Graphic& graphic) {
    const Ref<engine::Material> current = graphic.GetMaterial();
    if (!current) return nullptr;
    auto owner = graphic.GetComponent<GraphicMaterialInstance>();
    if (!owner) owner = graphic.GetSceneObject()->AddComponent<GraphicMaterialInstance>();
    // The graphic already wears its copy, and going on would copy the copy.
    if (owner->m_Instance == current) return current;

    // The reference points into the map, so filling it stores the copy. A graphic that returns to
    // an earlier material gets its earlier copy back, with the changes made to it.
    Ref<engine::Material>& copy = owner->m_Instances[current];
    if (!copy) copy = current->Copy();
    graphic.SetMaterial(copy);
    return owner->m_Instance = copy;
}

void GraphicMaterialInstance::OnDestroy() {
    for (const auto& [source, copy] : m_Instances) Destroy(copy);
}
