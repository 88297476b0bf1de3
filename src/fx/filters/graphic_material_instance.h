#pragma once

#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Graphic;
class Material;
} // namespace engine

/// Keeps a graphic's own copies of shared materials, so that changing one changes no other graphic.
class GraphicMaterialInstance : public engine::Behaviour {
public:
    /// Puts the copy on the graphic and gives it; empty for a graphic without a material.
    static Ref<engine::Material> InstatiateCopy(engine::Graphic& graphic);

private:
    void OnDestroy() override;

    /// By the material that each was copied from.
    OrderedMap<Ref<engine::Material>, Ref<engine::Material>> m_Instances;
    Ref<engine::Material> m_Instance;
};
