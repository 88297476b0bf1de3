#include "engine/gfx/mesh.h"

#include <algorithm>

#include "engine/base/exception.h"
#include "engine/gfx/gl/stores.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

/// A mesh of unit squares, each facing one of the normals at a distance from the origin.
Ref<Mesh> Squares(std::initializer_list<Vector3> normals, float distance) {
    std::vector<MeshVertex> vertices;
    Mesh::Triangles triangles;
    for (const Vector3& normal : normals) {
        const Vector3 up = normal.y == 0 ? Axis::Up : Axis::Forward;
        const Vector3 right = Cross(normal, up);
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const Vector2& uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
            vertices.push_back({normal * distance + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv});
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    Ref<Mesh> mesh = New<Mesh>();
    mesh->SetGeometry(std::move(vertices), {std::move(triangles)});
    return mesh;
}

/// One more than the highest bone that a weight uses; 0 for a rigid mesh.
int CountBones(const std::vector<MeshVertex>& vertices, std::string_view mesh) {
    int count = 0;
    for (const MeshVertex& vertex : vertices) {
        for (int i = 0; i < 4; ++i) {
            const float weight = vertex.BoneWeights[i];
            if (!(weight >= 0) || !std::isfinite(weight))
                throw ArgumentException(fmt::format("A bone weight of the mesh \"{}\" is not valid", mesh));
            if (weight > 0) count = std::max(count, vertex.BoneIndices[static_cast<size_t>(i)] + 1);
        }
    }
    return count;
}

} // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

const Ref<Mesh>& Mesh::Quad() {
    static const Ref<Mesh> quad = Squares({Axis::Back}, 0.0f);
    return quad;
}

const Ref<Mesh>& Mesh::Cube() {
    static const Ref<Mesh> cube =
        Squares({Axis::Back, Axis::Forward, Axis::Left, Axis::Right, Axis::Up, Axis::Down}, 0.5f);
    return cube;
}

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<Triangles> subMeshes) {
    const int boneCount = CountBones(vertices, Name());
    for (const Triangles& triangles : subMeshes) {
        if (triangles.size() % 3 != 0 || (!triangles.empty() && std::ranges::max(triangles) >= vertices.size())) {
            throw ArgumentException(fmt::format("The indices of the mesh \"{}\" do not make triangles", Name()));
        }
    }
    m_BoneCount = boneCount;
    m_Skinned = boneCount > 0;
    m_Vertices = std::move(vertices);
    m_SubMeshes = std::move(subMeshes);
    m_Bounds = {};
    if (!m_Vertices.empty()) {
        m_Bounds.Center = m_Vertices.front().Position;
        for (const MeshVertex& vertex : m_Vertices) m_Bounds.Encapsulate(vertex.Position);
    }
    m_Store.reset();
}

void Mesh::CopyUnregisteredState(const Asset& original) {
    const auto& source = static_cast<const Mesh&>(original);
    SetGeometry(source.m_Vertices, source.m_SubMeshes);
}

gl::GeometryStore& Mesh::Store() {
    if (m_Store) return *m_Store;
    Triangles all;
    for (const Triangles& triangles : m_SubMeshes) all.insert(all.end(), triangles.begin(), triangles.end());
    m_Store = std::make_unique<gl::GeometryStore>();
    m_Store->Upload(m_Vertices, all);
    return *m_Store;
}

} // namespace engine

QUOR_REGISTER(engine::Mesh) {}
