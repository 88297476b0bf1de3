#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace engine

namespace Core {

/// Merges the static meshes under an object into as few meshes as it can, one group for each material and lightmap,
/// welding equal vertices and dropping repeated triangles; no merged mesh reaches `MAX_VERTS` vertices.
class MeshCombiner {
public:
    static constexpr int MAX_VERTS = 65534;

    /// The vertices of one mesh under construction, in world space, with the lightmap placement baked into `m_UV2`.
    struct MeshSkeleton {
        MeshSkeleton();

        /// The sub-meshes' triangles, each source vertex taken once, in the order of first use.
        static MeshSkeleton FromSubMeshes(const engine::Transform& transform, const engine::Mesh& mesh,
                                          const std::vector<int>& submeshes, Vector4 lightmapScaleOffset);
        Ref<engine::Mesh> GetMesh() const;
        int VertexCount() const { return static_cast<int>(m_Vertices.size()); }

        std::vector<Vector3> m_Vertices;
        std::vector<Vector3> m_Normals;
        std::vector<Vector4> m_Tangents;
        std::vector<Color> m_VertexColors;
        std::vector<Vector2> m_UV;
        std::vector<Vector2> m_UV2;
        std::vector<uint32_t> m_Triangles;
        /// For welding in the accumulator: the vertices of each cell of positions, and the first triangle of each key.
        std::unordered_map<uint64_t, std::vector<int>> m_Cells;
        std::unordered_map<uint64_t, size_t> m_TriangleKeys;
    };

    /// The meshes of one material and lightmap.
    class MeshAccumulator {
    public:
        MeshAccumulator(Ref<engine::Material> material, int32_t lightmapIndex);

        bool CanAddMesh(const MeshSkeleton& skeleton, const engine::Material& material, int32_t lightmapIndex,
                        bool compareMaterialName) const;
        void Accumulate(const MeshSkeleton& skeleton);
        std::string GetName(const engine::Transform& parent) const;
        /// One for each skeleton; with more than one each name has its index after a space.
        std::vector<Ref<engine::Mesh>> GetMeshes(const std::string& name) const;

        const Ref<engine::Material>& Material() const { return m_Material; }
        int32_t LightmapIndex() const { return m_LightmapIndex; }

    private:
        std::vector<MeshSkeleton> m_AccumulatedMeshSkeletons;
        Ref<engine::Material> m_Material;
        int32_t m_LightmapIndex;
    };

    /// Destroys the sources while the game runs, and logs what it skips with the object's scene path.
    static std::vector<Ref<engine::Mesh>> CombineAllChildMeshes(const Ref<engine::Transform>& parentTransform,
                                                                bool compareMaterialName);
    /// False when it left sub-meshes out, so that the source must stay.
    static bool AccumulateAllSubmeshes(engine::MeshRenderer& renderer, const engine::Mesh& mesh,
                                       std::vector<MeshAccumulator>& meshAccumulators, bool compareMaterialName);
    static std::vector<Ref<engine::Mesh>> CreateCombinedMeshes(const Ref<engine::Transform>& target,
                                                               const std::vector<MeshAccumulator>& meshAccumulators,
                                                               bool addCollider);
    static Ref<engine::Mesh> SeperateSubMesh(const engine::Mesh& mesh, const engine::MeshRenderer& renderer, int index);

    /// A mesh to join, and where it goes.
    struct MeshInstance {
        Ref<engine::Mesh> m_Mesh;
        engine::Matrix4 m_Transform{1};
    };
    /// One sub-mesh for each input, in order.
    static Ref<engine::Mesh> CombineSubMeshes(const std::vector<MeshInstance>& meshes);
};

/// Hands the renderers under an object to static batching, one batch for each material.
class StaticBatcher {
public:
    static void SetUpStaticBatching2(const Ref<engine::Transform>& root);
    /// Leaves out every subtree whose name has "dynamic" in it, in any case.
    static std::vector<Ref<engine::MeshRenderer>> RecursiveBatchingSearch2(const Ref<engine::Transform>& transform);
};

} // namespace Core

/// Marks an object whose mesh pivot the tools bake; it has no behaviour of its own.
class MeshPivotBaker : public engine::Behaviour {
    QUOR_TYPE(MeshPivotBaker);
};
