/*
 * Adds up a model's drawing costs by walking its mesh renderers. Atlas components are resolved
 * first into a map from renderer to settings, because an atlas's material replaces the renderer's
 * own and so changes both the count of distinct materials and which vertices count as alpha.
 */
#include "fx/models/model_utility.h"

#include "content/sprites/atlas_behaviour.h"
#include "content/sprites/so_atlas_settings.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"

namespace Validation {
namespace {

// Scratch list for `GetInfo`, emptied before and after use so that it keeps no renderer alive
// between calls.
std::vector<Ref<engine::MeshRenderer>> s_Renderers;

bool IsAlpha(const engine::Material& material) {
    const int queue = material.RenderQueue();
    // Only these two exact queues match; a material moved to 2451 is not taken as alpha-tested.
    return queue == ModelUtility::AlphaTestQueue || queue == engine::Material::TransparentQueue;
}

int32_t VerticesOf(const engine::Mesh& mesh, int subMesh) {
    // Triangles repeat the indices of shared vertices, so the set counts each once: a quad with
    // indices 0 1 2 0 2 3 gives 4, not 6.
    OrderedSet<uint32_t> used;
    for (const uint32_t index : At(mesh.SubMeshes(), subMesh)) used.insert(index);
    return static_cast<int32_t>(used.size());
}

} // namespace

ModelUtility::AtlasRenderers ModelUtility::GetAtlasRenderers(const engine::SceneObject& model) {
    AtlasRenderers found;
    for (const Ref<AtlasBehaviour>& atlas : model.GetComponentsInChildren<AtlasBehaviour>(true)) {
        found.emplace_back(atlas->Settings(), atlas->GetComponentsInChildren<engine::MeshRenderer>(true));
    }
    return found;
}

ModelUtility::AtlasMap ModelUtility::GetAtlas(const engine::SceneObject& model) {
    AtlasMap map;
    for (const auto& [settings, renderers] : GetAtlasRenderers(model)) {
        // A renderer below nested atlases is listed for each of them; `try_emplace` keeps the
        // first entry.
        for (const Ref<engine::MeshRenderer>& renderer : renderers) map.try_emplace(renderer, settings);
    }
    return map;
}

ModelInfo ModelUtility::GetInfo(const engine::SceneObject& model) {
    const AtlasMap atlas = GetAtlas(model);
    s_Renderers.clear();
    model.GetComponentsInChildren(true, s_Renderers);
    OrderedSet<Ref<engine::Material>> materials;
    ModelInfo info;
    for (const Ref<engine::MeshRenderer>& renderer : s_Renderers) {
        const Ref<engine::Mesh> mesh = renderer->GetMesh();
        if (!mesh) continue;
        const auto* settings = FindValue(atlas, renderer);
        const std::vector<Ref<engine::Material>>& shared = renderer->SharedMaterials();
        // The smaller count keeps `i` valid for both lists, so sub-meshes without a material slot,
        // and surplus materials, are passed over.
        for (int i = 0; i < std::min(mesh->SubMeshCount(), CountOf(shared)); ++i) {
            // `settings` is null for a renderer under no atlas, and may also point to an empty
            // reference; both fall back to the renderer's own material.
            const Ref<engine::Material> material = settings && *settings ? (*settings)->Material() : At(shared, i);
            if (!material) continue;
            materials.insert(material);
            if (IsAlpha(*material)) info.AlphaVertexCount += VerticesOf(*mesh, i);
        }
        // Counted for each renderer, so a mesh shown by two renderers counts twice, even if it has
        // no materials.
        info.VertexCount += mesh->VertexCount();
        if (renderer->CastShadows) info.ShadowVertexCount += mesh->VertexCount();
    }
    info.MaterialCount = static_cast<int32_t>(materials.size());
    s_Renderers.clear();
    return info;
}

} // namespace Validation
