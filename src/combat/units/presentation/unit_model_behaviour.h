#pragma once

#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Material;
class Renderer;
} // namespace engine

/// The model of a unit: its bones by name and its renderers, which it hides, shows and gives other materials for
/// flashes and looks. Material operations leave particle renderers alone.
class UnitModelBehaviour : public engine::Behaviour {
    QUOR_TYPE(UnitModelBehaviour);

public:
    /// A name that is taken is overwritten, with a warning.
    void AddBone(const std::string& name, const Ref<engine::Transform>& bone);
    /// Null when absent.
    Ref<engine::Transform> GetBone(std::string_view name) const;
    bool TryGetBone(std::string_view name, Ref<engine::Transform>& bone) const;
    const OrderedMap<std::string, Ref<engine::Transform>>& Bones() const { return m_Bones; }
    const std::vector<Ref<engine::Renderer>>& Renderers() const { return m_Renderers; }

    /// The first child of the model, which `CombatUnit::ScaleUnit` scales.
    Ref<engine::Transform> GlobalMoveBone() const;

    bool IsVisible() const { return m_Visible; }
    /// Particle renderers too.
    void SetVisible(bool visible);

    /// Per non-particle renderer, its own materials; empty when it has no such renderer.
    std::vector<std::vector<Ref<engine::Material>>> GetMaterials() const;
    void PushMaterialToAll(const Ref<engine::Material>& material);
    /// Renderer i takes material i; the list has one entry per non-particle renderer.
    void PushMaterial(const std::vector<Ref<engine::Material>>& materials);
    void PushMaterial(const std::vector<std::vector<Ref<engine::Material>>>& materials);

private:
    void Awake() override;
    void AddBones(const Ref<engine::Transform>& node);

    bool m_Visible = true;
    OrderedMap<std::string, Ref<engine::Transform>> m_Bones;
    std::vector<Ref<engine::Renderer>> m_Renderers;
    std::vector<Ref<engine::Renderer>> m_RenderersParticlesRemoved;
};
