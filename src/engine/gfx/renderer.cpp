#include "engine/gfx/renderer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ranges>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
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

using BoundsFunction = bool (*)(const Renderer&, const Transform&, BoxLanes&);

/// What the visibility test reads of each enabled renderer, kept side by side: its layer, its flags, its transform and
/// the way to its bounds. The walk then visits no scene object to learn a layer, no lifetime to learn that a renderer
/// is still there, and of the renderer only what its bounds read. The flags are the renderer's own, written here too
/// whenever they change. Eight entries fill three lines of memory. A renderer that leaves leaves a hole, which a later
/// walk closes as it passes (once the holes are an eighth of the list): it moves each entry down over the holes before
/// it, keeping their order, and writes the entry's new place under its ticket in `WalkList::PlaceOf` rather than in
/// the renderer.
struct Walked {
    static constexpr uint32_t LastTicket = (1u << 24) - 1;

    Renderer* Item = nullptr;
    const Transform* Place = nullptr;
    /// Where the first field that the bounds read lies in the renderer, from its start.
    uint16_t First = 0;
    /// Its way to its bounds, among `WalkList::Kinds`: each class of renderers has one, so a few serve them all.
    uint8_t Kind = 0;
    /// Only the layer's place in a mask counts.
    uint8_t Layer = 0;
    /// The renderer's ticket, which stays its own while it is in the walk, so that moving the entry writes nothing of
    /// the renderer.
    uint32_t Ticket : 24 = 0;
    uint32_t Visible : 1 = 0;
    uint32_t ShowsNothing : 1 = 0;
    uint32_t LooseBounds : 1 = 0;
    /// It left while the walk was under way: its flags are no longer written here, and the walk reads them from the
    /// renderer, if it has been enabled again.
    uint32_t Left : 1 = 0;
    /// What the walk fetches ahead for it besides the first field, copied from its kind so that the walk looks at the
    /// kind only for the few that read more: its bounds read its transform, and a second line of it or the line of an
    /// object that it points to.
    uint32_t ReadsPlace : 1 = 0;
    uint32_t ReadsMore : 1 = 0;
};
static_assert(sizeof(Walked) == 24);

uint8_t LayerBit(int layer) {
    return static_cast<uint8_t>(layer & 31);
}

struct WalkList {
    std::vector<Walked> Entries;
    /// The place in `Entries` of the renderer that holds each ticket; tickets that are free are listed.
    std::vector<int32_t> PlaceOf;
    std::vector<int32_t> FreeTickets;
    /// Every way to the bounds that a renderer has given, each once, with what the walk fetches ahead for it: whether
    /// its bounds read the renderer's transform, a second line of the renderer, and the line of an object that the
    /// renderer points to (the places are from the renderer's start; 0 for none).
    struct Kind {
        BoundsFunction Get = nullptr;
        bool ReadsPlace = false;
        uint16_t Also = 0;
        uint16_t Through = 0;
        uint16_t ThroughAt = 0;
        bool HearsVisibility = true;
    };
    std::vector<Kind> Kinds;
    size_t Holes = 0;
    /// The layers were read when the scene objects' layer stamp stood here.
    uint64_t LayerStamp = 0;
    /// While a walk is under way, a renderer that leaves keeps its entry and its ticket until the walk is over, its
    /// ticket listed here: the walk passes over it while it is disabled, and tests it in its place if it has been
    /// enabled again by then.
    bool Walking = false;
    std::vector<int32_t> LeftInWalk;

    uint8_t KindOf(const Kind& kind) {
        const auto found = std::ranges::find(Kinds, kind.Get, &Kind::Get);
        if (found != Kinds.end()) return static_cast<uint8_t>(found - Kinds.begin());
        if (Kinds.size() > UINT8_MAX) throw InvalidOperationException("Too many ways to renderers' bounds");
        Kinds.push_back(kind);
        return static_cast<uint8_t>(Kinds.size() - 1);
    }

    int32_t NewTicket() {
        if (!FreeTickets.empty()) {
            const int32_t ticket = FreeTickets.back();
            FreeTickets.pop_back();
            return ticket;
        }
        if (PlaceOf.size() > Walked::LastTicket) throw InvalidOperationException("Too many renderers in the walk");
        PlaceOf.push_back(-1);
        return static_cast<int32_t>(PlaceOf.size() - 1);
    }

    Walked& EntryOf(int32_t ticket) { return Entries[static_cast<size_t>(PlaceOf[static_cast<size_t>(ticket)])]; }
};

WalkList& Walk() {
    static auto& walk = []() -> WalkList& {
        auto& made = *new WalkList;
        made.Entries.reserve(SlotList<Renderer>::InitialRoom);
        made.PlaceOf.reserve(SlotList<Renderer>::InitialRoom);
        made.FreeTickets.reserve(SlotList<Renderer>::InitialRoom);
        made.LeftInWalk.reserve(64);
        made.Kinds.reserve(32);
        return made;
    }();
    return walk;
}

} // namespace

void Renderer::JoinWalk() {
    WalkList& walk = Walk();
    const WalkBounds bounds = BoundsForWalk();
    const auto offset = [this](const void* field) -> ptrdiff_t {
        return field ? static_cast<const std::byte*>(field) - reinterpret_cast<const std::byte*>(this) : 0;
    };
    const auto within = [](ptrdiff_t at) { return static_cast<uint16_t>(at >= 0 && at <= UINT16_MAX ? at : 0); };
    const ptrdiff_t first = offset(bounds.First);
    const WalkList::Kind kind{.Get = bounds.Get,
                              .ReadsPlace = bounds.ReadsPlace,
                              .Also = within(offset(bounds.Also)),
                              .Through = within(offset(bounds.Through)),
                              .ThroughAt = within(static_cast<ptrdiff_t>(bounds.ThroughAt)),
                              .HearsVisibility = bounds.HearsVisibility};
    const uint8_t kindAt = walk.KindOf(kind);
    // As the walk reads them for the kind's first renderer, for which it was added.
    const WalkList::Kind& known = walk.Kinds[kindAt];
    const int32_t ticket = walk.NewTicket();
    walk.PlaceOf[static_cast<size_t>(ticket)] = static_cast<int32_t>(walk.Entries.size());
    walk.Entries.push_back({.Item = this,
                            .Place = m_Place,
                            .First = static_cast<uint16_t>(first >= 0 && first <= UINT16_MAX ? first : 0),
                            .Kind = kindAt,
                            .Layer = LayerBit(GetSceneObject()->Layer()),
                            .Ticket = static_cast<uint32_t>(ticket),
                            .Visible = m_Visible,
                            .ShowsNothing = m_ShowsNothing,
                            .LooseBounds = m_LooseBounds,
                            .ReadsPlace = known.ReadsPlace,
                            .ReadsMore = known.Also != 0 || known.Through != 0});
    m_WalkTicket = ticket;
}

void Renderer::LeaveWalk() {
    const int32_t ticket = std::exchange(m_WalkTicket, -1);
    if (ticket < 0) return;
    WalkList& walk = Walk();
    ++walk.Holes;
    Walked& entry = walk.EntryOf(ticket);
    if (!walk.Walking) {
        entry.Item = nullptr;
        walk.FreeTickets.push_back(ticket);
        return;
    }
    entry.Left = true;
    walk.LeftInWalk.push_back(ticket);
}

Renderer::WalkBounds Renderer::BoundsForWalk() const {
    return {[](const Renderer& renderer, const Transform&, BoxLanes& box) {
                Bounds bounds;
                if (!renderer.TryGetBounds(bounds)) return false;
                box = BoxLanes::Of(bounds);
                return true;
            },
            this};
}

bool MeshRenderer::TryGetBounds(Bounds& bounds) const {
    BoxLanes box;
    if (!KeptMeshBounds(m_Mesh, Place(), m_Kept, box)) return false;
    bounds = box.ToBounds();
    return true;
}

Renderer::WalkBounds MeshRenderer::BoundsForWalk() const {
    static_assert(offsetof(MeshRenderer, m_Kept) + sizeof(KeptMeshBox) - InlineLineStart() <= 64);
    return {.Get =
                [](const Renderer& renderer, const Transform& place, BoxLanes& box) {
                    const auto& meshRenderer = static_cast<const MeshRenderer&>(renderer);
                    return KeptMeshBounds(meshRenderer.m_Mesh, place, meshRenderer.m_Kept, box);
                },
            .First = &m_Mesh,
            .HearsVisibility = false};
}

SlotList<Renderer>& Renderer::EnabledList() {
    static auto& enabled =
        *new SlotList<Renderer>([](Renderer& renderer) -> int32_t& { return renderer.m_EnabledSlot; });
    return enabled;
}

SlotList<Renderer>::View Renderer::All() {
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
    BoxLanes box;
    if (!MeshBounds(mesh, Place(), box)) return false;
    bounds = box.ToBounds();
    return true;
}

bool Renderer::MeshBounds(const Ref<Mesh>& mesh, const Transform& place, BoxLanes& box) {
    if (!mesh) return false;
    // Looked up once: each use of the reference would ask again whether the mesh is still there.
    const Mesh& shown = *mesh;
    if (shown.VertexCount() == 0) return false;
    // Most renderers whose bounds are asked for each frame move each frame (shots, mobs), and their kept matrices
    // would be out of date: the product, which is the same, spares the reads and writes of keeping them.
    box = PlaceBox(place.MatrixFromParents(), shown.GetBounds());
    return true;
}

bool Renderer::KeptMeshBounds(const Ref<Mesh>& mesh, const Transform& place, KeptMeshBox& kept, BoxLanes& box) {
    if (!mesh) return false;
    // The chain's stamp rises with any change of its poses or links, and a mesh's edition with any change of its
    // geometry (no two meshes share one), so the same pair means the same box. The stamp is a walk over the chain's
    // first lines, which the product reads as well when it has moved. A box is kept only for a mesh with vertices,
    // and the same edition has the same vertices: while the pair stands, the list of vertices, a line of the mesh
    // apart from its edition and bounds, is not read.
    const Mesh& shown = *mesh;
    const uint64_t stamp = place.PoseStamp();
    const uint64_t edition = shown.Edition();
    if (stamp != kept.Stamp || edition != kept.Edition) {
        if (shown.VertexCount() == 0) return false;
        kept.World = PlaceBox(place.MatrixFromParents(), shown.GetBounds());
        kept.Stamp = stamp;
        kept.Edition = edition;
    }
    box = kept.World;
    return true;
}

void Renderer::UpdateVisibility() {
    // Kept from frame to frame, so that a frame allocates nothing.
    struct View {
        Frustum Sight;
        const Camera* Seer = nullptr;
        /// The camera's culling mask as it stood when the last renderer's listeners or tightening were done.
        uint32_t Mask = 0;
    };
    static std::vector<View> views;
    WalkList& walk = Walk();
    if (walk.Entries.size() == walk.Holes) {
        // Their tickets were freed as they left.
        walk.Entries.clear();
        walk.Holes = 0;
        return;
    }
    views.clear();
    uint32_t seenLayers = 0;
    for (const Ref<Camera>& camera : Camera::Enabled()) {
        views.push_back({Frustum::FromMatrix(camera->Projection() * camera->WorldToCamera()), camera.Get(),
                         static_cast<uint32_t>(camera->CullingMask)});
        seenLayers |= static_cast<uint32_t>(camera->CullingMask);
    }
    if (std::exchange(walk.LayerStamp, SceneObject::LayerStamp()) != walk.LayerStamp) {
        for (Walked& entry : walk.Entries) {
            if (entry.Item) entry.Layer = LayerBit(entry.Item->GetSceneObject()->Layer());
        }
    }
    // The walk goes over the entries themselves, once, in their order, and closes the holes as it goes: each entry
    // that stays moves down to `kept`, behind the ones before it, and its ticket follows it there. Closing a hole moves
    // every entry after it, so a frame's few (the shots that ended, near the front) would move nearly all of them in
    // every frame: holes stay where they are, passed over, until they are an eighth of the list. Listeners may
    // enable and disable renderers: one that leaves keeps its entry and its ticket until the walk is over, and one
    // that joins is added at the end, past the entries that were there when the walk began, and waits for the next
    // test. An entry is read afresh after each renderer's turn, as a renderer that joins may move the list. A renderer
    // that a listener destroys is disabled at once and kept until the frame is over.
    const size_t count = walk.Entries.size();
    const bool closing = walk.Holes * 8 >= count;
    size_t kept = 0;
    const auto keep = [&walk, &kept](size_t at) {
        if (kept != at) {
            Walked& moved = walk.Entries[kept] = walk.Entries[at];
            walk.PlaceOf[moved.Ticket] = static_cast<int32_t>(kept);
        }
        ++kept;
    };
    // Also when a listener throws: the holes behind `kept` are closed, and the entries of those that left must not
    // outlive them.
    struct EndOfWalk {
        WalkList& Walk;
        const size_t& Kept;
        /// The first entry that the walk has not yet kept or passed over as a hole.
        size_t Next = 0;
        EndOfWalk(WalkList& walk, const size_t& kept) : Walk(walk), Kept(kept) { Walk.Walking = true; }
        ~EndOfWalk() {
            Walk.Walking = false;
            // Those not reached yet, and those that joined meanwhile, follow the ones kept.
            size_t to = Kept;
            size_t holes = 0;
            for (size_t at = Next; at < Walk.Entries.size(); ++at) {
                const Walked& entry = Walk.Entries[at];
                if (!entry.Item) {
                    ++holes;
                    continue;
                }
                if (to != at) {
                    Walk.Entries[to] = entry;
                    Walk.PlaceOf[entry.Ticket] = static_cast<int32_t>(to);
                }
                ++to;
            }
            Walk.Entries.resize(to);
            // The holes before `Next` that the walk closed are gone (those left in place count as kept); those that
            // leaving left behind are closed by a later walk.
            Walk.Holes = Walk.Holes - (Next - Kept) - holes;
            for (const int32_t ticket : Walk.LeftInWalk) {
                Walk.EntryOf(ticket).Item = nullptr;
                Walk.FreeTickets.push_back(ticket);
            }
            Walk.LeftInWalk.clear();
        }
    } endOfWalk(walk, kept);
    constexpr size_t Ahead = 8;
    constexpr size_t Near = 4;
    for (size_t i = 0; i < count; ++i) {
        // Ahead of the walk: the first field that the bounds read, and what they read of the transform, if anything;
        // nearer, once that transform is in, the one above it, which the walk up the chain reads next (a shot's model
        // at its shot's origin, the shot).
        if (i + Ahead < count) {
            const Walked& ahead = walk.Entries[i + Ahead];
            if (ahead.Item) {
                const auto* item = reinterpret_cast<const std::byte*>(ahead.Item);
                Prefetch(item + ahead.First);
                if (ahead.ReadsPlace) Prefetch(ahead.Place->ChainFields());
                if (ahead.ReadsMore) [[unlikely]] {
                    const WalkList::Kind& kind = walk.Kinds[ahead.Kind];
                    if (kind.Also) Prefetch(item + kind.Also);
                }
            }
        }
        if (i + Near < count) {
            const Walked& near = walk.Entries[i + Near];
            if (near.Item) {
                if (near.ReadsPlace) Prefetch(near.Place->AboveChainFields());
                if (near.ReadsMore) [[unlikely]] {
                    const WalkList::Kind& kind = walk.Kinds[near.Kind];
                    if (kind.Through) {
                        const std::byte* target;
                        std::memcpy(&target, reinterpret_cast<const std::byte*>(near.Item) + kind.Through,
                                    sizeof(target));
                        if (target) Prefetch(target + kind.ThroughAt);
                    }
                }
            }
        }
        // A renderer whose turn a throw cuts short is kept by the end of the walk, with those after it.
        endOfWalk.Next = i;
        const Walked& entry = walk.Entries[i];
        Renderer* renderer = entry.Item;
        if (!renderer) {
            // One left in place counts as kept.
            if (!closing) ++kept;
            continue;
        }
        // Kinds are only ever added, so the place of this one stays its own while listeners and a tightening enable
        // renderers of new classes and move the list.
        const uint8_t kind = entry.Kind;
        const BoundsFunction getBounds = walk.Kinds[kind].Get;
        const Transform* place = entry.Place;
        bool wasVisible = entry.Visible;
        bool loose = entry.LooseBounds;
        if (entry.Left) {
            // It left during this walk: tested in its place only if it has been enabled again since.
            if (!renderer->IsActiveAndEnabled()) {
                keep(i);
                continue;
            }
            place = renderer->m_Place;
            wasVisible = renderer->m_Visible;
            loose = renderer->m_LooseBounds;
        }
        // The bounds are worked out only for a renderer that some camera could see.
        const int layer = entry.Layer;
        const bool layerSeen = (seenLayers >> (layer & 31) & 1u) != 0;
        const uint32_t layerBit = 1u << (layer & 31);
        const auto seen = [&] {
            BoxLanes box;
            if (!getBounds(*renderer, *place, box)) return false;
            for (const View& view : views) {
                if ((view.Mask & layerBit) != 0 && view.Sight.Overlaps(box)) return true;
            }
            return false;
        };
        // Only a listener or a tightening can change a camera's mask: it is read again after either.
        const auto readMasks = [] {
            for (View& view : views) view.Mask = static_cast<uint32_t>(view.Seer->CullingMask);
        };
        bool visible = layerSeen && seen();
        if (visible && loose) {
            renderer->TightenBounds();
            readMasks();
            visible = seen();
        }
        if (visible != wasVisible) {
            renderer->SetVisible(visible, walk.Kinds[kind].HearsVisibility);
            readMasks();
        }
        // Listeners and a tightening may have changed its flags, or let it leave; the list may have moved.
        const Walked& after = walk.Entries[i];
        const bool nothing = after.Left ? renderer->m_ShowsNothing : after.ShowsNothing;
        const bool visibleNow = after.Left ? renderer->m_Visible : after.Visible;
        if (nothing && !visibleNow) renderer->LeaveWalk();
        keep(i);
    }
    endOfWalk.Next = count;
}

void Renderer::SetVisible(bool visible, bool hears) {
    if (std::exchange(m_Visible, visible) == visible) return;
    if (m_WalkTicket >= 0) Walk().EntryOf(m_WalkTicket).Visible = visible;
    if (hears) OnVisibilityChanged(visible);
    visible ? BecameVisible() : BecameInvisible();
}

void Renderer::SetLooseBounds(bool loose) {
    m_LooseBounds = loose;
    if (m_WalkTicket >= 0) Walk().EntryOf(m_WalkTicket).LooseBounds = loose;
}

void Renderer::SetShowsNothing(bool nothing) {
    if (std::exchange(m_ShowsNothing, nothing) == nothing) return;
    if (m_WalkTicket >= 0) Walk().EntryOf(m_WalkTicket).ShowsNothing = nothing;
    if (m_EnabledSlot < 0) return;
    if (!nothing && m_WalkTicket < 0) JoinWalk();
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
