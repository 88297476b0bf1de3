#pragma once

#include <span>
#include <vector>

#include "engine/gfx/renderer.h"

namespace engine {

class Skeleton;

/// Shows the mesh of a character, deformed by the bones of its skeleton. The bones are the transforms of their names
/// below the renderer's parent (below the renderer itself when it is a root), unless a list of them is given.
class SkinnedMeshRenderer : public Renderer {
    QUOR_TYPE(SkinnedMeshRenderer);

public:
    Ref<Mesh> GetMesh() const override { return m_Mesh; }
    void SetMesh(Ref<Mesh> mesh) { m_Mesh = std::move(mesh); }
    bool TryGetBounds(Bounds& bounds) const final { return MeshBounds(m_Mesh, bounds); }
    const Ref<Skeleton>& GetSkeleton() const { return m_Skeleton; }
    void SetSkeleton(Ref<Skeleton> skeleton);
    /// One transform for each bone of the skeleton, in its order; empty where one was not found.
    const std::vector<Ref<Transform>>& Bones() const;
    void SetBones(std::vector<Ref<Transform>> bones);

    /// The matrices that take the mesh from its bind pose to its bones' present pose, in the renderer's own space.
    /// Empty when it cannot be skinned: without a skeleton, or with one that its mesh or the GPU's palette does not
    /// fit (logged once); the mesh then shows in its bind pose.
    std::span<const Matrix4> SkinningPalette() const;

private:
    WalkBounds BoundsForWalk() const override;
    void OnVisibilityChanged(bool) final {}
    bool CanSkin() const;
    void FindBones() const;

    Ref<Mesh> m_Mesh;
    Ref<Skeleton> m_Skeleton;
    mutable std::vector<Ref<Transform>> m_Bones;
    mutable std::vector<int> m_BoneParents;
    mutable std::vector<Matrix4> m_Palette;
    mutable bool m_Found = false;
    mutable bool m_Reported = false;
};

} // namespace engine
