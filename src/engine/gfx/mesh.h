#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/gfx/color32.h"
#include "engine/scene/asset.h"

namespace engine {

namespace gl {
class GeometryStore;
}

/// One corner of a triangle. `Tint` is its vertex colour.
struct MeshVertex {
    Vector3 Position;
    Vector3 Normal{0.0f, 1.0f, 0.0f};
    Vector2 Uv;
    Color32 Tint{255, 255, 255, 255};
    /// A second set of texture coordinates, for the lightmap.
    Vector2 Uv2;
    /// Along the texture's u axis, with the sign of the bitangent in w; kept for the tools, which carry it through.
    Vector4 Tangent{0};
    /// Up to four bones that move the vertex, and their weights, which sum to 1 on a skinned mesh. A vertex whose
    /// weights are all 0 belongs to no bone.
    std::array<uint8_t, 4> BoneIndices{};
    Vector4 BoneWeights{};
};

/// Triangles, clockwise when seen from their front, in one sub-mesh for each material.
class Mesh : public Asset {
    QUOR_TYPE(Mesh);

public:
    using Triangles = std::vector<uint32_t>;

    Mesh();
    ~Mesh() override;

    /// Both are one unit wide and centred on the origin; the quad faces -z.
    static const Ref<Mesh>& Quad();
    static const Ref<Mesh>& Cube();

    /// Throws `ArgumentException` for an incomplete triangle, an index that names no vertex, or a bone weight that is
    /// negative or not a number.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<Triangles> subMeshes);
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    const std::vector<Triangles>& SubMeshes() const { return m_SubMeshes; }
    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    /// The box around its vertices.
    const Bounds& GetBounds() const { return m_Bounds; }
    /// Rises with each change of its geometry, and no two meshes' geometry shares one: what is kept of a mesh's
    /// bounds holds while its edition stays. 0 before it has any.
    uint64_t Edition() const { return m_Edition; }
    /// True when some vertex has a bone weight: then it is drawn deformed by the bones of its renderer.
    bool IsSkinned() const { return m_Skinned; }
    /// True when some vertex has second texture coordinates: only such a mesh shows a lightmap.
    bool HasUv2() const { return m_HasUv2; }
    /// One more than the highest bone index that a weight uses.
    int BoneCount() const { return m_BoneCount; }

    /// The copy on the GPU, with the sub-meshes one after another. For the back end only.
    gl::GeometryStore& Store();

    /// The packed form of a mesh: a list for each part of a vertex, and the triangles of each sub-mesh. Loading makes
    /// the geometry from it; the lists that are given must have a value for every vertex.
    struct Packed {
        std::vector<float> Positions;
        std::vector<float> Normals;
        std::vector<float> Uvs;
        std::vector<float> Uv2s;
        /// Four a vertex; left out when every tangent is zero.
        std::vector<float> Tangents;
        std::vector<Color> Colors;
        std::vector<int> BoneIndices;
        std::vector<float> BoneWeights;
        std::vector<Triangles> SubMeshes;
    };
    /// Throws `ArgumentException` as `SetGeometry` does, or for lists of the wrong lengths.
    static Packed Pack(const std::vector<MeshVertex>& vertices, std::vector<Triangles> subMeshes);
    void SetGeometry(const Packed& packed);
    void OnLoaded() override;

private:
    void CopyUnregisteredState(const Asset& original) override;

    Packed m_Packed;
    std::vector<MeshVertex> m_Vertices;
    std::vector<Triangles> m_SubMeshes;
    Bounds m_Bounds;
    uint64_t m_Edition = 0;
    bool m_Skinned = false;
    bool m_HasUv2 = false;
    int m_BoneCount = 0;
    std::unique_ptr<gl::GeometryStore> m_Store;
};

} // namespace engine
