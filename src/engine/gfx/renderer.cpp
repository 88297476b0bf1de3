#include "engine/gfx/renderer.h"

#include <ranges>

#include "engine/base/containers.h"
#include "engine/base/prefetch.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/mesh.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

/// What the visibility test reads of each enabled renderer before it asks for bounds, kept side by side: the walk
/// then visits no scene object to learn a layer, and no lifetime to learn that a renderer is still there. A renderer
/// that leaves leaves a hole; holes are closed before a walk, once they are half the list.
struct Walked {
    Renderer* Item = nullptr;
    const Transform* Place = nullptr;
    int32_t Layer = 0;
};

struct WalkList {
    std::vector<Walked> Entries;
    size_t Holes = 0;
    /// The layers were read when the scene objects' layer stamp stood here.
    uint64_t LayerStamp = 0;
};

WalkList& Walk() {
    static auto& walk = []() -> WalkList& {
        auto& made = *new WalkList;
        made.Entries.reserve(SlotList<Renderer>::InitialRoom);
        return made;
    }();
    return walk;
}

} // namespace

void Renderer::JoinWalk() {
    WalkList& walk = Walk();
    m_WalkSlot = static_cast<int32_t>(walk.Entries.size());
    walk.Entries.push_back({this, m_Place, GetSceneObject()->Layer()});
}

void Renderer::LeaveWalk() {
    const int32_t slot = std::exchange(m_WalkSlot, -1);
    if (slot < 0) return;
    Walk().Entries[static_cast<size_t>(slot)].Item = nullptr;
    ++Walk().Holes;
}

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
    return MeshBounds(GetMesh(), bounds);
}

bool Renderer::MeshBounds(const Ref<Mesh>& mesh, Bounds& bounds) const {
    if (!mesh || mesh->VertexCount() == 0) return false;
    const Transform& place = m_Place ? *m_Place : *GetTransform();
    bounds = TransformBounds(place.LocalToWorld(), mesh->GetBounds());
    return true;
}

void Renderer::UpdateVisibility() {
    // Kept from frame to frame, so that a frame allocates nothing. Plain pointers are safe for the walk: a renderer
    // that a listener destroys is disabled at once and kept until the frame is over.
    static std::vector<Walked> renderers;
    static std::vector<std::pair<Frustum, const Camera*>> views;
    WalkList& walk = Walk();
    if (walk.Entries.size() == walk.Holes) return;
    views.clear();
    uint32_t seenLayers = 0;
    for (const Ref<Camera>& camera : Camera::Enabled()) {
        views.emplace_back(Frustum::FromMatrix(camera->Projection() * camera->WorldToCamera()), camera.Get());
        seenLayers |= static_cast<uint32_t>(camera->CullingMask);
    }
    if (walk.Holes * 2 > walk.Entries.size()) {
        std::erase_if(walk.Entries, [](const Walked& entry) { return !entry.Item; });
        for (size_t i = 0; i < walk.Entries.size(); ++i) walk.Entries[i].Item->m_WalkSlot = static_cast<int32_t>(i);
        walk.Holes = 0;
    }
    if (std::exchange(walk.LayerStamp, SceneObject::LayerStamp()) != walk.LayerStamp) {
        for (Walked& entry : walk.Entries) {
            if (entry.Item) entry.Layer = entry.Item->GetSceneObject()->Layer();
        }
    }
    // Listeners may enable and disable renderers. The copy has the walk's room, so that it grows only with the walk,
    // and leaves out the holes, which are up to half the walk (shots come and go in their hundreds a second): the
    // renderers are visited in the walk's order all the same, and the fetches ahead reach renderers only.
    if (renderers.capacity() < walk.Entries.capacity()) renderers.reserve(walk.Entries.capacity());
    renderers.clear();
    for (const Walked& entry : walk.Entries) {
        if (entry.Item) renderers.push_back(entry);
    }
    constexpr size_t Ahead = 8;
    for (size_t i = 0; i < renderers.size(); ++i) {
        // Ahead of the walk: the renderer's first line (its flags) and the one of its own fields, and its transform.
        if (i + Ahead < renderers.size()) {
            const Walked& ahead = renderers[i + Ahead];
            Prefetch(ahead.Item);
            Prefetch(&ahead.Item->m_Place);
            Prefetch(ahead.Place);
        }
        Renderer* renderer = renderers[i].Item;
        if (!renderer->IsActiveAndEnabled()) continue;
        // The bounds are worked out only for a renderer that some camera could see.
        const int layer = renderers[i].Layer;
        const bool layerSeen = (seenLayers >> (layer & 31) & 1u) != 0;
        const auto seen = [&] {
            Bounds bounds;
            return renderer->TryGetBounds(bounds) && std::ranges::any_of(views, [&](const auto& view) {
                       return view.second->Sees(layer) && view.first.Overlaps(bounds);
                   });
        };
        bool visible = layerSeen && seen();
        if (visible && renderer->m_LooseBounds) {
            renderer->TightenBounds();
            visible = seen();
        }
        renderer->SetVisible(visible);
        if (renderer->m_ShowsNothing && !renderer->m_Visible) renderer->LeaveWalk();
    }
    renderers.clear();
}

void Renderer::SetVisible(bool visible) {
    if (std::exchange(m_Visible, visible) == visible) return;
    OnVisibilityChanged(visible);
    visible ? BecameVisible() : BecameInvisible();
}

void Renderer::SetShowsNothing(bool nothing) {
    if (std::exchange(m_ShowsNothing, nothing) == nothing || m_EnabledSlot < 0) return;
    if (!nothing && m_WalkSlot < 0) JoinWalk();
    // A visible one leaves in the next test, once it has turned invisible there.
    if (nothing && !m_Visible) LeaveWalk();
}

void Renderer::OnEnable() {
    m_Place = GetTransform().Get();
    EnabledList().Add(*this);
    if (!m_ShowsNothing) JoinWalk();
}

void Renderer::OnDisable() {
    EnabledList().Remove(*this);
    LeaveWalk();
    m_Place = nullptr;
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
