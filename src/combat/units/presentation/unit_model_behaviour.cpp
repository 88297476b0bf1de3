/*
 * Indexes a unit model's transforms by name and steers its renderers. `Awake` walks the hierarchy
 * and fills the bone map and two lists: all renderers, which visibility goes by, and those without
 * particles, which the material methods use. Materials are matched to renderers by position in the
 * second list, so its order must not change between `GetMaterials` and a `PushMaterial` that puts
 * the result back.
 */
#include "combat/units/presentation/unit_model_behaviour.h"

#include <stdexcept>

#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "fx/animation/transform_behaviours.h"

QUOR_REGISTER(UnitModelBehaviour) {
    // The combat unit manager adds one to every unit's model.
    type.Mark(engine::MadeByCode{});
}

using engine::Renderer;
using engine::Transform;

namespace {

/// Exactly the particle renderer: its subclasses, should there be any, count as meshes.
bool IsParticleRenderer(const Renderer& renderer) {
    return typeid(renderer) == typeid(engine::ParticleSystemRenderer);
}

} // namespace

void UnitModelBehaviour::Awake() {
    // Starts at the children, so the model's own root is not entered as a bone.
    for (const Ref<Transform>& child : GetTransform()->Children()) AddBones(child);
    GetSceneObject()->GetComponentsInChildren(true, m_Renderers);
    for (const Ref<Renderer>& renderer : m_Renderers) {
        renderer->GetSceneObject()->SetLayer(GameUtil::LAYER_INDEX_UNITMODEL);
        if (!IsParticleRenderer(*renderer)) m_RenderersParticlesRemoved.push_back(renderer);
    }
    // Comes last because a scaler is handed this behaviour, whose bones can be looked up only once
    // the map is filled.
    for (const Ref<BoneScaler>& scaler : GetComponents<BoneScaler>()) scaler->Scale(*this);
}

void UnitModelBehaviour::AddBones(const Ref<Transform>& node) {
    AddBone(node->Name(), node);
    // Walks a copy of the child list, so that a change to the node's children on the way cannot
    // invalidate the loop.
    for (const Ref<Transform>& child : std::vector(node->Children())) AddBones(child);
}

// The key is the bone's own name; `name` appears only in the warning. The last one added wins: of
// two bones called "Hand", `GetBone` returns the later, and the walk in `AddBones` adds a parent
// before its children.
void UnitModelBehaviour::AddBone(const std::string& name, const Ref<Transform>& bone) {
    // Read before the write below, which replaces the entry that the warning needs.
    const Ref<Transform> original = GetBone(bone->Name());
    m_Bones[bone->Name()] = bone;
    if (!original) return;
    Core::DebugUtil::Warning(
        name, ".UnitModelBehaviour.AddBone() Overwriting a bone with the same name \"", bone->Name(), "\".",
        "\n Original: ", Core::DebugUtil::GetScenePath(*original->GetSceneObject()), original->Name(),
        "\nDuplicate: ", Core::DebugUtil::GetScenePath(*bone->GetSceneObject()), bone->Name());
}

Ref<Transform> UnitModelBehaviour::GetBone(std::string_view name) const {
    const Ref<Transform>* bone = FindValue(m_Bones, name);
    return bone ? *bone : nullptr;
}

bool UnitModelBehaviour::TryGetBone(std::string_view name, Ref<Transform>& bone) const {
    // Written on failure too: a bone that the caller held in it before is replaced by null.
    bone = GetBone(name);
    return bone != nullptr;
}

Ref<Transform> UnitModelBehaviour::GlobalMoveBone() const {
    // The first child, whatever its name; null for a model without children.
    return GetTransform()->ChildCount() > 0 ? GetTransform()->GetChild(0) : nullptr;
}

void UnitModelBehaviour::SetVisible(bool visible) {
    m_Visible = visible;
    for (const Ref<Renderer>& renderer : m_Renderers) {
        // Sets every renderer alike, so showing the model also turns on one that had been disabled
        // on its own before it was hidden.
        if (renderer) renderer->SetEnabled(visible);
    }
}

std::vector<std::vector<Ref<engine::Material>>> UnitModelBehaviour::GetMaterials() const {
    std::vector<std::vector<Ref<engine::Material>>> materials;
    materials.reserve(m_RenderersParticlesRemoved.size());
    for (const Ref<Renderer>& renderer : m_RenderersParticlesRemoved) materials.push_back(renderer->Materials());
    return materials;
}

void UnitModelBehaviour::PushMaterialToAll(const Ref<engine::Material>& material) {
    // A null material is ignored, so this call cannot be used to clear the renderers.
    if (!material) return;
    for (const Ref<Renderer>& renderer : m_RenderersParticlesRemoved) renderer->SetSharedMaterial(material);
}

void UnitModelBehaviour::PushMaterial(const std::vector<Ref<engine::Material>>& materials) {
    // Checked before the first write, so a list that is too long throws and changes nothing. A
    // shorter one is accepted: with two materials for three renderers, the third keeps its own.
    if (materials.size() > m_RenderersParticlesRemoved.size()) {
        throw std::out_of_range("UnitModelBehaviour.PushMaterial() more materials than renderers");
    }
    for (size_t i = 0; i < materials.size(); ++i) m_RenderersParticlesRemoved[i]->SetSharedMaterial(materials[i]);
}

void UnitModelBehaviour::PushMaterial(const std::vector<std::vector<Ref<engine::Material>>>& materials) {
    if (materials.size() > m_RenderersParticlesRemoved.size()) {
        throw std::out_of_range("UnitModelBehaviour.PushMaterial() more material lists than renderers");
    }
    // List i replaces the whole set of renderer i, the layout that `GetMaterials` returns;
    // renderers past the end of the outer list keep theirs.
    for (size_t i = 0; i < materials.size(); ++i) m_RenderersParticlesRemoved[i]->SetSharedMaterials(materials[i]);
}
