/*
 * Searches an object's hierarchy for renderers, then gathers them, gathers their materials or
 * changes them in place. The public functions differ mainly in which renderer types and inactive
 * objects they ask for, and leave the walk to the templates at the top. `ColorRenderer` builds on
 * `GetMeshRenderers`, and the returning `GetMaterials` on the appending one. A null object is
 * skipped before it is dereferenced, so lists stay as they were and setters do nothing.
 */
#include "core/util/scene/renderer_util.h"

#include "engine/fx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"

using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
using engine::SceneObject;
using engine::SkinnedMeshRenderer;

namespace Core::Util {
namespace {

template <class T>
void AppendMaterials(std::vector<Ref<Material>>& materials, const SceneObject& obj) {
    // One buffer per renderer type outlives the call so that its capacity is reused. Calls for the
    // same type must therefore not overlap, whether from another thread or by nesting.
    static std::vector<Ref<T>> scratch;
    obj.GetComponentsInChildren(false, scratch);
    for (const Ref<T>& renderer : scratch) {
        const auto& own = renderer->Materials();
        materials.insert(materials.end(), own.begin(), own.end());
    }
    // Drops the references, which the static buffer would otherwise hold until the next call.
    scratch.clear();
}

template <class T>
void AppendRenderers(std::vector<Ref<Renderer>>& renderers, const SceneObject& obj) {
    for (const Ref<T>& renderer : obj.GetComponentsInChildren<T>()) renderers.push_back(renderer);
}

template <class T>
void EnableAll(const Ref<SceneObject>& obj, bool includeInactive, bool enabled) {
    if (!obj) return;
    for (const Ref<T>& renderer : obj->GetComponentsInChildren<T>(includeInactive)) renderer->SetEnabled(enabled);
}

} // namespace

void ColorRenderer(const Ref<SceneObject>& obj, const Color& color) {
    for (const Ref<Renderer>& renderer : GetMeshRenderers(obj, true, false)) renderer->GetMaterial()->SetColor(color);
}

void ColorParticles(const Ref<SceneObject>& obj, const Color& color) {
    if (!obj) return;
    for (const Ref<engine::ParticleSystem>& system : obj->GetComponentsInChildren<engine::ParticleSystem>()) {
        system->ColorOverLifetime = color;
        system->ColorOverLifetimeEnabled = true;
    }
}

std::vector<Ref<Renderer>> GetMeshRenderers(const Ref<SceneObject>& obj, bool unskinned, bool skinned) {
    std::vector<Ref<Renderer>> renderers;
    if (obj && unskinned) AppendRenderers<MeshRenderer>(renderers, *obj);
    if (obj && skinned) AppendRenderers<SkinnedMeshRenderer>(renderers, *obj);
    return renderers;
}

std::vector<Ref<Material>> GetMaterials(const Ref<SceneObject>& obj, bool unskinned, bool skinned) {
    std::vector<Ref<Material>> materials;
    GetMaterials(materials, obj, unskinned, skinned);
    return materials;
}

void GetMaterials(std::vector<Ref<Material>>& materials, const Ref<SceneObject>& obj, bool unskinned, bool skinned) {
    if (obj && unskinned) AppendMaterials<MeshRenderer>(materials, *obj);
    if (obj && skinned) AppendMaterials<SkinnedMeshRenderer>(materials, *obj);
}

void SetVisible(const Ref<SceneObject>& obj, bool visible) {
    EnableAll<Renderer>(obj, true, visible);
}

void SetMeshesVisible(const Ref<SceneObject>& obj, bool visible) {
    // Passing false leaves out inactive objects: a mesh on an inactive child keeps its enabled
    // flag, whereas `SetVisible` would change it.
    EnableAll<SkinnedMeshRenderer>(obj, false, visible);
    EnableAll<MeshRenderer>(obj, false, visible);
}

} // namespace Core::Util
