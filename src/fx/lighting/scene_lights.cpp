/*
 * Installs a scene's lightmaps and keeps per-renderer data in a component beside each renderer.
 * The static Store methods walk the mesh renderers under a transform and fill the
 * RendererInfoStorage of each, and the Setup methods later write that data back to the renderer,
 * materials, mesh or collider of their own object. Enabling a storage puts back the lightmap
 * alone; the other Setup methods wait for a caller. The lightmap list is shared by the whole
 * engine, so the component that installs last replaces what was there.
 */
#include "fx/lighting/scene_lights.h"

#include <cmath>

#include "core/logging/debug_util.h"
#include "engine/base/random.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/physics/collider.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(ApplyLightmaps) {
    QUOR_FIELDS(m_Lightmaps);
}
QUOR_REGISTER(ApplyLightmapScaleOffset) {
    QUOR_FIELDS(m_LightmapIndex, m_LightmapScaleOffset, m_Renderer);
}
QUOR_REGISTER(LightmapInfoStorage::Lightmap) {
    QUOR_FIELDS(mNear, mFar);
}
QUOR_REGISTER(LightmapInfoStorage) {
    QUOR_FIELDS(m_Lightmaps, m_LightmapsMode);
}
QUOR_REGISTER(RendererInfoStorage) {
    // The scene lights add one beside each renderer whose lightmap must survive a bundle.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(m_ShaderNames, m_LightmapIndex, m_LightmapScaleOffset, m_VertexColors);
}
QUOR_REGISTER(LightDimmer) {
    QUOR_FIELDS(m_BlinkingSpeed, m_BlinkColor, m_InvertBlink, m_UseSineWave, m_BlinkCurve);
}
QUOR_REGISTER(LightningNames) {
    QUOR_FIELDS(m_Text, m_Words);
}

// An empty m_Lightmaps still clears the installed list, whereas
// LightmapInfoStorage::ApplyLightmaps returns early and keeps it. Renderers refer to a lightmap by
// its position, so a null texture is pushed too and the later ones keep their index.
void ApplyLightmaps::Apply() {
    std::vector<engine::LightmapData>& lightmaps = engine::Lightmaps::All();
    lightmaps.clear();
    for (const Ref<engine::Texture>& texture : m_Lightmaps) lightmaps.push_back({.LightmapColor = texture});
}

void ApplyLightmapScaleOffset::OnEnable() {
    if (!m_Renderer) return;
    m_Renderer->LightmapIndex = m_LightmapIndex;
    m_Renderer->LightmapScaleOffset = m_LightmapScaleOffset;
}

void LightmapInfoStorage::ApplyLightmaps() {
    if (m_Lightmaps.empty()) return;
    std::vector<engine::LightmapData>& lightmaps = engine::Lightmaps::All();
    lightmaps.clear();
    // The far texture carries the colour and the near one the direction.
    for (const Lightmap& entry : m_Lightmaps)
        lightmaps.push_back({.LightmapColor = entry.mFar, .LightmapDir = entry.mNear});
    engine::Lightmaps::Mode() = m_LightmapsMode;
}

namespace {

/// The storage beside each renderer under the transform, added where it is missing.
template <class Visit>
void ForEachStorage(const engine::Transform& transform, Visit visit) {
    for (const Ref<engine::MeshRenderer>& renderer : transform.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        Ref<RendererInfoStorage> storage = renderer->GetComponent<RendererInfoStorage>();
        if (!storage) {
            // A new storage starts with a lightmap index of -1, so its own OnEnable leaves the
            // renderer's present lightmap alone until visit has copied it.
            storage = renderer->GetSceneObject()->AddComponent<RendererInfoStorage>();
            Core::DebugUtil::Log(
                Format("RendererInfoStorage.StoreLightmapInfo: Added a RendererInfoStorage component to {0}.",
                       renderer->GetSceneObject()->Path()));
        }
        visit(*renderer, *storage);
    }
}

} // namespace

void RendererInfoStorage::SetupLightmapInfo() {
    const Ref<engine::Renderer> renderer = GetComponent<engine::Renderer>();
    // A negative index stands for nothing stored; writing it would take away the lightmap the
    // renderer has now.
    if (!renderer || m_LightmapIndex < 0) return;
    renderer->LightmapIndex = m_LightmapIndex;
    renderer->LightmapScaleOffset = m_LightmapScaleOffset;
}

void RendererInfoStorage::SetupShaders() {
    const Ref<engine::Renderer> renderer = GetComponent<engine::Renderer>();
    // Names pair with material slots by position, so nothing is written when the counts differ.
    // The shader is set on the shared material itself and therefore changes for every renderer
    // that uses it.
    if (!renderer || renderer->SharedMaterials().size() != m_ShaderNames.size()) return;
    for (size_t i = 0; i < m_ShaderNames.size(); ++i) {
        if (const Ref<engine::Material>& material = renderer->SharedMaterials()[i]) material->Shader = m_ShaderNames[i];
    }
}

void RendererInfoStorage::SetupVertexColors() {
    const Ref<engine::MeshRenderer> renderer = GetComponent<engine::MeshRenderer>();
    const Ref<engine::Mesh> mesh = renderer ? renderer->GetMesh() : nullptr;
    // Colours pair with vertices by index, so a mesh with another vertex count is left as it is.
    // They are written into the mesh, not the renderer, and reach its other users too.
    if (!mesh || static_cast<int>(m_VertexColors.size()) != mesh->VertexCount()) return;
    std::vector<engine::MeshVertex> vertices = mesh->Vertices();
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].Tint = engine::Color32(m_VertexColors[i]);
    mesh->SetGeometry(std::move(vertices), mesh->SubMeshes());
}

void RendererInfoStorage::SetupMeshColliders() {
    const Ref<engine::MeshRenderer> renderer = GetComponent<engine::MeshRenderer>();
    const Ref<engine::MeshCollider> collider = GetComponent<engine::MeshCollider>();
    if (renderer && collider) collider->SetMesh(renderer->GetMesh());
}

void RendererInfoStorage::StoreLightmapInfo(const engine::Transform& transform) {
    ForEachStorage(transform, [](engine::Renderer& renderer, RendererInfoStorage& storage) {
        storage.m_LightmapIndex = renderer.LightmapIndex;
        storage.m_LightmapScaleOffset = renderer.LightmapScaleOffset;
    });
}

void RendererInfoStorage::StoreShaderInfo(const engine::Transform& transform) {
    ForEachStorage(transform, [](engine::Renderer& renderer, RendererInfoStorage& storage) {
        storage.m_ShaderNames.clear();
        for (const Ref<engine::Material>& material : renderer.SharedMaterials()) {
            if (!material) {
                Core::DebugUtil::Error("RendererInfoStorage.StoreShaderInfo: MeshRenderer on GameObject ",
                                       renderer.GetSceneObject()->Path(), " has a null material.");
            }
            // A null material keeps its slot. Leaving it out would make the counts differ, and
            // SetupShaders would then skip the whole renderer.
            storage.m_ShaderNames.push_back(material ? material->Shader : std::string());
        }
    });
}

void RendererInfoStorage::StoreVertexColorInfo(const engine::Transform& transform) {
    ForEachStorage(transform, [](engine::Renderer& renderer, RendererInfoStorage& storage) {
        const Ref<engine::Mesh> mesh = renderer.GetMesh();
        // Without a mesh, the colours stored earlier are kept.
        if (!mesh) return;
        storage.m_VertexColors.clear();
        for (const engine::MeshVertex& vertex : mesh->Vertices())
            storage.m_VertexColors.push_back(vertex.Tint.ToColor());
    });
}

void LightDimmer::OnEnable() {
    m_light = GetComponent<engine::Light>();
    if (m_light) m_OriginalColor = m_light->Tint;
}

// The wave gives a in [0, 1], and m_InvertBlink decides which end is the blink colour: at a = 1
// the light shows its original colour, or m_BlinkColor when inverted. A sine cycle lasts 2 pi /
// speed seconds and a curve cycle 1 / speed, so a speed of 2 gives about 3.14 s or 0.5 s. The
// curve sees only the fraction of t, 0.25 for t = 3.25, taken in double so that a long running
// time does not cost precision.
Color LightDimmer::ColorAt(double time) const {
    const double t = time * m_BlinkingSpeed;
    const float a = m_UseSineWave ? static_cast<float>((std::sin(t) + 1) / 2)
                                  : m_BlinkCurve.Evaluate(static_cast<float>(t - std::floor(t)));
    return Lerp(m_OriginalColor, m_BlinkColor, m_InvertBlink ? a : 1 - a);
}

void LightDimmer::Update() {
    if (m_light) m_light->Tint = ColorAt(engine::Time::Elapsed());
}

void LightningNames::Awake() {
    if (!m_Text || m_Words.empty()) return;
    // The index must stay below the size, so this relies on Range leaving out its upper bound.
    m_Text->SetText(
        m_Words[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(m_Words.size())))]);
}
