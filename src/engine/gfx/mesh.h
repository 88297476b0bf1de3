#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/color32.h"
#include "engine/scene/asset.h"

namespace engine {

namespace gl {
class GeometryStore;
}

struct MeshVertex {
    Vector3 Position;
    Vector3 Normal{0.0f, 1.0f, 0.0f};
    Vector2 Uv;
    Color32 Tint{255, 255, 255, 255};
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

    /// Throws `ArgumentException` for an incomplete triangle or an index that names no vertex.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<Triangles> subMeshes);
    const std::vector<MeshVertex>& Vertices() const { return m_Vertices; }
    const std::vector<Triangles>& SubMeshes() const { return m_SubMeshes; }
    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    /// The box around its vertices.
    const Bounds& GetBounds() const { return m_Bounds; }

    /// The copy on the GPU, with the sub-meshes one after another. For the back end only.
    gl::GeometryStore& Store();

private:
    void CopyUnregisteredState(const Asset& original) override;

    std::vector<MeshVertex> m_Vertices;
    std::vector<Triangles> m_SubMeshes;
    Bounds m_Bounds;
    std::unique_ptr<gl::GeometryStore> m_Store;
};

} // namespace engine
