#include "engine/gfx/renderer.h"

#include <ranges>

#include "engine/base/containers.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/mesh.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

SlotList<Renderer>& Renderer::EnabledList() {
    static auto& enabled =
        *new SlotList<Renderer>([](Renderer& renderer) -> int32_t& { return renderer.m_EnabledSlot; });
    return enabled;
}

const std::vector<Ref<Renderer>>& Renderer::All() {
    return EnabledList().Items();
}

Ref<Material> Renderer::SharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials.front() = std::move(material);
}

const std::vector<Ref<Material>>& Renderer::Materials() {
    std::erase(m_OwnMaterials, nullptr);
    for (Ref<Material>& material : m_Materials) {
        if (!material || ContainsItem(m_OwnMaterials, material)) continue;
        material = material->Copy();
        m_OwnMaterials.emplace_back(material);
    }
    return m_Materials;
}

Ref<Material> Renderer::GetMaterial() {
    if (!SharedMaterial()) SetSharedMaterial(Material::Default());
    return Materials().front();
}

bool Renderer::TryGetBounds(Bounds& bounds) const {
    const Ref<Mesh> mesh = GetMesh();
    if (!mesh || mesh->VertexCount() == 0) return false;
    bounds = TransformBounds(GetTransform()->LocalToWorld(), mesh->GetBounds());
    return true;
}

void Renderer::UpdateVisibility() {
    // Kept from frame to frame, so that a frame allocates nothing. Plain pointers are safe for the walk: a renderer
    // that a listener destroys is disabled at once and kept until the frame is over.
    static std::vector<Renderer*> renderers;
    static std::vector<std::pair<Frustum, const Camera*>> views;
    if (EnabledList().Empty()) return;
    views.clear();
    for (const Ref<Camera>& camera : Camera::Enabled()) {
        views.emplace_back(Frustum::FromMatrix(camera->Projection() * camera->WorldToCamera()), camera.Get());
    }
    // Listeners may enable and disable renderers.
    AssignKeepingRoom(renderers, EnabledList().ItemsWithHoles() | std::views::transform(&Ref<Renderer>::Get));
    for (Renderer* renderer : renderers) {
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        // The bounds are worked out only for a renderer that some camera could see.
        const int layer = renderer->GetSceneObject()->Layer();
        const bool layerSeen = std::ranges::any_of(views, [&](const auto& view) { return view.second->Sees(layer); });
        Bounds bounds;
        renderer->SetVisible(layerSeen && renderer->TryGetBounds(bounds) &&
                             std::ranges::any_of(views, [&](const auto& view) {
                                 return view.second->Sees(layer) && view.first.Overlaps(bounds);
                             }));
    }
    renderers.clear();
}

void Renderer::SetVisible(bool visible) {
    if (std::exchange(m_Visible, visible) == visible) return;
    visible ? BecameVisible() : BecameInvisible();
}

void Renderer::OnEnable() {
    EnabledList().Add(*this);
}

void Renderer::OnDisable() {
    EnabledList().Remove(*this);
    SetVisible(false);
}

} // namespace engine

QUOR_FRAME_HOOK(Layout, engine::Renderer::UpdateVisibility);

namespace engine {

void StaticBatching::Combine(const std::vector<Ref<SceneObject>>& objects, const Ref<SceneObject>&) {
    for (const Ref<SceneObject>& object : objects) {
        if (!object) continue;
        for (const Ref<Renderer>& renderer : object->GetComponents<Renderer>()) renderer->m_StaticBatched = true;
    }
}

} // namespace engine

QUOR_REGISTER(engine::Renderer) {
    QUOR_FIELDS(m_Materials, CastShadows, SortingOrder, LightmapIndex, LightmapScaleOffset, ShadowsOnly);
}

QUOR_REGISTER(engine::MeshRenderer) {
    QUOR_FIELDS(m_Mesh);
}
