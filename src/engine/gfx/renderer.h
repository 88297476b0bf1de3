#pragma once

#include <vector>

#include "engine/base/event.h"
#include "engine/base/slot_list.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/material.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Mesh;

/// Shows a mesh at its transform while it is enabled, each sub-mesh with the material in its slot.
class Renderer : public Behaviour {
    QUOR_TYPE(Renderer);

    // What enabling, disabling and a change of visibility read and write comes first, right after the behaviour's own
    // fields and beside the two events, so that a renderer switched on or off (a shot's, at each spawn and stop) is
    // touched in a line or two rather than at its head, its events and its tail.

    /// Its object's transform, which stays the object's for its whole life, kept while it is enabled: the bounds and
    /// the visibility test reach it without a visit to the scene object.
    Transform* m_Place = nullptr;
    bool m_Visible = false;
    bool m_ShowsNothing = false;
    bool m_LooseBounds = false;
    int32_t m_EnabledSlot = -1;
    /// Its ticket among the renderers that the visibility test walks, which leads to its place there; -1 while it is
    /// out of the walk.
    int32_t m_WalkTicket = -1;

public:
    /// The enabled renderers.
    static SlotList<Renderer>::View All();

    virtual Ref<Mesh> GetMesh() const = 0;
    /// The box around what it shows, in world space; false while it shows nothing.
    virtual bool TryGetBounds(Bounds& bounds) const;

    /// Whether its bounds lie in the view of an enabled camera that sees its layer. It is tested after the late
    /// updates of every frame, also in a run that draws nothing, and the events follow each change. A renderer that
    /// is disabled becomes invisible.
    bool IsVisible() const { return m_Visible; }
    Event<> BecameVisible;
    Event<> BecameInvisible;
    /// Tests every enabled renderer now.
    static void UpdateVisibility();

    /// Changing one of these changes every renderer that uses it.
    const std::vector<Ref<Material>>& SharedMaterials() const { return m_Materials; }
    Ref<Material> SharedMaterial() const;
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_Materials = std::move(materials); }
    void SetSharedMaterial(Ref<Material> material);

    /// The renderer's own copies, which take the place of the shared materials on first access.
    const std::vector<Ref<Material>>& Materials();
    /// Its own copy of the first material; of the default material when it has none.
    Ref<Material> GetMaterial();

    /// Values that override those of its materials.
    PropertyBlock Overrides;
    bool CastShadows = true;
    /// The order among renderers that share a layer of a menu; kept, as drawing goes by depth alone.
    int SortingOrder = 0;
    /// Which of the scene's lightmaps this renderer shows, -1 for none, and where its second texture coordinates lie
    /// on it: scale in x and y, offset in z and w.
    int LightmapIndex = -1;
    /// Set by `StaticBatching::Combine`; drawing does not merge batches, so it only tells the tools.
    bool IsPartOfStaticBatch() const { return m_StaticBatched; }
    Vector4 LightmapScaleOffset{1, 1, 0, 0};
    /// It only casts a shadow, and is never drawn itself.
    bool ShadowsOnly = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// A renderer that knows it shows nothing for a while (a particle system that has finished) leaves the visibility
    /// test until it shows something again, and so costs the test nothing. One that was visible still turns invisible
    /// in the next test, as it would have. Say so only while `TryGetBounds` would be false.
    void SetShowsNothing(bool nothing);
    bool ShowsNothing() const { return m_ShowsNothing; }
    /// A renderer that sets this gives bounds that hold all that it shows, larger than its own (a particle system
    /// that waits off screen, say): when they meet a view, the test asks for `TightenBounds` and tests them again, so
    /// that visibility is what the exact bounds would give.
    void SetLooseBounds(bool loose);
    virtual void TightenBounds() {}
    /// Its object's transform, reached without a visit to the scene object while it is enabled.
    const Transform& Place() const { return m_Place ? *m_Place : *GetTransform(); }
    /// After each change of `IsVisible`, before the events. A class whose bounds say that its renderers hear of none
    /// (`WalkBounds::HearsVisibility`) marks its own empty one final, so that none below it can hear of them either.
    virtual void OnVisibilityChanged(bool visible) {}
    /// `TryGetBounds` for that mesh, which a renderer of its own mesh passes without a copy of its reference.
    bool MeshBounds(const Ref<Mesh>& mesh, Bounds& bounds) const;
    static bool MeshBounds(const Ref<Mesh>& mesh, const Transform& place, BoxLanes& box);
    /// What a renderer of a mesh that mostly stands still keeps of its bounds, beside the reference to the mesh: the
    /// box in world space, with the chain's pose stamp and the mesh's edition that it was made at. While neither has
    /// changed the box is the same to the bit, and the bounds read it rather than the matrices of the transforms
    /// above. For what moves nearly every frame (a shot's or a mob's skinned model) it would only add the stamps' walk.
    struct KeptMeshBox {
        uint64_t Stamp = ~uint64_t{0};
        uint64_t Edition = 0;
        BoxLanes World{};
    };
    /// `MeshBounds` through that box, which it brings up to date when the chain or the mesh has changed.
    static bool KeptMeshBounds(const Ref<Mesh>& mesh, const Transform& place, KeptMeshBox& kept, BoxLanes& box);

    /// How the visibility test reaches a renderer's bounds: a plain function that gives what `TryGetBounds` gives
    /// (`place` is the renderer's transform), in lanes, and the first of the renderer's fields that it reads, which the
    /// test fetches a few renderers ahead. It is asked once, as the renderer joins the test, so that the test needs
    /// neither the renderer's table of functions nor its flags, and reads the renderer only where its bounds lie. By
    /// default, `TryGetBounds` through that table. Bounds that seldom or never read the transform say so, and the test
    /// fetches none of it ahead. Bounds that read a second line of the renderer name a field in it (`Also`), fetched
    /// with the first; those that read an object that the renderer points to name that pointer (`Through`) and where
    /// in the object they read a line (`ThroughAt`), fetched nearer, once the renderer's line is in. A class whose
    /// renderers hear of no change of their visibility says so (`HearsVisibility`): a change then reads nothing at
    /// the renderer's head, where its table of functions lies. Each class of renderer names the same fields for each
    /// of its renderers.
    struct WalkBounds {
        bool (*Get)(const Renderer& renderer, const Transform& place, BoxLanes& box) = nullptr;
        const void* First = nullptr;
        bool ReadsPlace = true;
        const void* Also = nullptr;
        const void* const* Through = nullptr;
        size_t ThroughAt = 0;
        bool HearsVisibility = true;
    };
    virtual WalkBounds BoundsForWalk() const;

private:
    static SlotList<Renderer>& EnabledList();
    /// `OnVisibilityChanged` is called only for one that `hears` of it.
    void SetVisible(bool visible, bool hears = true);
    void JoinWalk();
    void LeaveWalk();

    std::vector<Ref<Material>> m_Materials;
    std::vector<Weak<Material>> m_OwnMaterials;
    bool m_StaticBatched = false;

    friend struct StaticBatching;
};

/// Marks the renderers under objects as one static batch below a root.
struct StaticBatching {
    static void Combine(const std::vector<Ref<SceneObject>>& objects, const Ref<SceneObject>& root);
};

/// Shows a rigid mesh.
class MeshRenderer : public Renderer {
    QUOR_TYPE(MeshRenderer);

public:
    Ref<Mesh> GetMesh() const override { return m_Mesh; }
    void SetMesh(Ref<Mesh> mesh) { m_Mesh = std::move(mesh); }
    bool TryGetBounds(Bounds& bounds) const final;

    /// The mesh and the kept box, which is all that the bounds read of the renderer, start a line of memory.
    static constexpr size_t InlineLineStart();

private:
    WalkBounds BoundsForWalk() const override;
    void OnVisibilityChanged(bool) final {}

    alignas(16) Ref<Mesh> m_Mesh;
    mutable KeptMeshBox m_Kept;
};

constexpr size_t MeshRenderer::InlineLineStart() {
    return offsetof(MeshRenderer, m_Mesh);
}

} // namespace engine
