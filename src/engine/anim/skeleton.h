#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/asset.h"

namespace engine {

class Transform;

/// The local pose of one bone: scale, then rotation, then translation, relative to its parent.
struct BoneTransform {
    Vector3 Position;
    Quaternion Rotation{1, 0, 0, 0};
    Vector3 Scale{1.0f};

    Matrix4 ToMatrix() const { return TRS(Position, Rotation, Scale); }
    bool operator==(const BoneTransform&) const = default;
};

/// One bone: its name, the index of its parent (-1 for a root) and its rest pose.
struct Bone {
    std::string Name;
    int Parent = -1;
    BoneTransform Rest;
    /// The bone's pose in the model's space when the mesh was bound to it; without one, the rest pose.
    std::optional<BoneTransform> Bind;
};

/// Named bones in an order where every parent comes before its children. Clips address bones by name, so one
/// skeleton serves every clip whose bones it has. Shared and read-only once loaded.
class Skeleton : public Asset {
    QUOR_TYPE(Skeleton);

public:
    /// The most bones that one skinned mesh may use: the palette must fit the uniforms of the weakest GPU we serve.
    static constexpr int MaxBones = 64;

    /// Throws `ArgumentException` for a parent that does not come before its child, or for a repeated name.
    void SetBones(std::vector<Bone> bones);
    const std::vector<Bone>& Bones() const { return m_Bones; }
    int BoneCount() const { return static_cast<int>(m_Bones.size()); }
    /// -1 when there is none.
    int FindBone(std::string_view name) const;
    /// The parent indices, in bone order: what `LocalToModel` takes.
    std::span<const int> Parents() const { return m_Parents; }
    /// The rest pose, in bone order: the base that sampling and blending start from.
    std::span<const BoneTransform> RestPose() const { return m_RestPose; }
    /// From the model's space into each bone's, at the bind pose: what skinning multiplies the bones' matrices by.
    std::span<const Matrix4> InverseBinds() const { return m_InverseBinds; }

    /// A skeleton of every transform below `root` (not `root` itself), in pre-order, resting where they are now.
    static Ref<Skeleton> FromHierarchy(Transform& root);

    void OnLoaded() override;

private:
    void Index();

    std::vector<Bone> m_Bones;
    std::vector<int> m_Parents;
    std::vector<BoneTransform> m_RestPose;
    std::vector<Matrix4> m_InverseBinds;
};

} // namespace engine
