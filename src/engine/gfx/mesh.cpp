/*
 * Builds, checks, packs and unpacks mesh geometry. Loaded lists go from `OnLoaded` through the
 * packed `SetGeometry`, which turns them into vertices, to the main `SetGeometry`, which checks
 * them and works out the bounds, bone count and flags. Built-in shapes and copies end in that same
 * method, so the derived state always matches the vertices. It also drops the GPU copy, which
 * `Store` makes again when next asked.
 */
#include "engine/gfx/mesh.h"

#include <algorithm>

#include "engine/base/exception.h"
#include "engine/gfx/gl/stores.h"
#include "engine/gfx/graphics.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

/// A mesh of unit squares, each facing one of the normals at a distance from the origin.
Ref<Mesh> Squares(std::initializer_list<Vector3> normals, float distance) {
    std::vector<MeshVertex> vertices;
    Mesh::Triangles triangles;
    for (const Vector3& normal : normals) {
        // A normal along y would be parallel to `Axis::Up`, and their cross product would be zero
        // and flatten the square to a line, so those faces take `Axis::Forward` instead.
        const Vector3 up = normal.y == 0 ? Axis::Up : Axis::Forward;
        const Vector3 right = Cross(normal, up);
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const Vector2& uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
            vertices.push_back({normal * distance + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv});
        }
        // Two triangles share the diagonal from the first corner to the third: the second square
        // starts at 4 and adds 4, 5, 6 and 6, 7, 4.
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
            // Any comparison with NaN is false, so the negated test refuses NaN as well as
            // negative weights; `isfinite` adds infinity.
            if (!(weight >= 0) || !std::isfinite(weight))
                throw ArgumentException(fmt::format("A bone weight of the mesh \"{}\" is not valid", mesh));
            // An index with weight 0 does not count: bones 3 and 7 with weights 1 and 0 give a
            // count of 4.
            if (weight > 0) count = std::max(count, vertex.BoneIndices[static_cast<size_t>(i)] + 1);
        }
    }
    return count;
}

} // namespace

// Both are defined here, where `GeometryStore` is a complete type, as the `unique_ptr` to it needs
// that to delete it.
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

// All checks come before the first member is written, so a throw leaves the old geometry whole.
void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<Triangles> subMeshes) {
    const int boneCount = CountBones(vertices, Name());
    for (const Triangles& triangles : subMeshes) {
        // An empty sub-mesh is allowed, and must be tested for first because `max` of an empty
        // range is undefined.
        if (triangles.size() % 3 != 0 || (!triangles.empty() && std::ranges::max(triangles) >= vertices.size())) {
            throw ArgumentException(fmt::format("The indices of the mesh \"{}\" do not make triangles", Name()));
        }
    }
    m_BoneCount = boneCount;
    m_Skinned = boneCount > 0;
    m_HasUv2 = std::ranges::any_of(vertices, [](const MeshVertex& vertex) { return vertex.Uv2 != Vector2(0); });
    m_Vertices = std::move(vertices);
    m_SubMeshes = std::move(subMeshes);
    m_Bounds = {};
    if (!m_Vertices.empty()) {
        // The box starts at a vertex, not at the origin: vertices at x = 5 and x = 7 give a box
        // from 5 to 7.
        m_Bounds.Center = m_Vertices.front().Position;
        for (const MeshVertex& vertex : m_Vertices) m_Bounds.Encapsulate(vertex.Position);
    }
    // One counter serves all meshes and rises before it is used, so the first edition is 1 and 0
    // stays free for a mesh without geometry.
    static uint64_t editions = 0;
    m_Edition = ++editions;
    m_Store.reset();
    Graphics::NoteContentChanged();
}

Mesh::Packed Mesh::Pack(const std::vector<MeshVertex>& vertices, std::vector<Triangles> subMeshes) {
    Packed packed{.SubMeshes = std::move(subMeshes)};
    for (const MeshVertex& vertex : vertices) {
        packed.Positions.insert(packed.Positions.end(), {vertex.Position.x, vertex.Position.y, vertex.Position.z});
        packed.Normals.insert(packed.Normals.end(), {vertex.Normal.x, vertex.Normal.y, vertex.Normal.z});
        packed.Uvs.insert(packed.Uvs.end(), {vertex.Uv.x, vertex.Uv.y});
        packed.Uv2s.insert(packed.Uv2s.end(), {vertex.Uv2.x, vertex.Uv2.y});
        packed.Colors.push_back(vertex.Tint.ToColor());
        packed.Tangents.insert(packed.Tangents.end(),
                               {vertex.Tangent.x, vertex.Tangent.y, vertex.Tangent.z, vertex.Tangent.w});
        for (int i = 0; i < 4; ++i) {
            packed.BoneIndices.push_back(vertex.BoneIndices[static_cast<size_t>(i)]);
            packed.BoneWeights.push_back(vertex.BoneWeights[i]);
        }
    }
    // Nothing is lost by this, since unpacking without the list leaves each tangent at its default
    // of zero.
    if (std::ranges::all_of(packed.Tangents, [](float value) { return value == 0; })) packed.Tangents.clear();
    return packed;
}

void Mesh::SetGeometry(const Packed& packed) {
    const size_t count = packed.Positions.size() / 3;
    // A list is either left out or complete: for 4 vertices, `Positions` has 12 values, `Normals`
    // 0 or 12, and `Uvs` 0 or 8.
    const auto fits = [count](size_t size, size_t each) { return size == 0 || size == count * each; };
    if (packed.Positions.size() % 3 != 0 || !fits(packed.Normals.size(), 3) || !fits(packed.Uvs.size(), 2) ||
        !fits(packed.Uv2s.size(), 2) || !fits(packed.Tangents.size(), 4) || !fits(packed.Colors.size(), 1) ||
        !fits(packed.BoneIndices.size(), 4) || !fits(packed.BoneWeights.size(), 4) ||
        packed.BoneIndices.size() != packed.BoneWeights.size())
        throw ArgumentException(fmt::format("The lists of the mesh \"{}\" do not match its vertices", Name()));
    std::vector<MeshVertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        MeshVertex& vertex = vertices[i];
        vertex.Position = {packed.Positions[i * 3], packed.Positions[i * 3 + 1], packed.Positions[i * 3 + 2]};
        // A part whose list is left out keeps the default of `MeshVertex`, such as a normal along
        // +y or a white tint.
        if (!packed.Normals.empty())
            vertex.Normal = {packed.Normals[i * 3], packed.Normals[i * 3 + 1], packed.Normals[i * 3 + 2]};
        if (!packed.Uvs.empty()) vertex.Uv = {packed.Uvs[i * 2], packed.Uvs[i * 2 + 1]};
        if (!packed.Uv2s.empty()) vertex.Uv2 = {packed.Uv2s[i * 2], packed.Uv2s[i * 2 + 1]};
        if (!packed.Tangents.empty()) {
            vertex.Tangent = {packed.Tangents[i * 4], packed.Tangents[i * 4 + 1], packed.Tangents[i * 4 + 2],
                              packed.Tangents[i * 4 + 3]};
        }
        if (!packed.Colors.empty()) vertex.Tint = Color32(packed.Colors[i]);
        for (size_t j = 0; j < 4 && !packed.BoneWeights.empty(); ++j) {
            const int bone = packed.BoneIndices[i * 4 + j];
            // Checked before the cast to eight bits, which would turn 256 into bone 0. This holds
            // for a bone of weight 0 too.
            if (bone < 0 || bone > 255)
                throw ArgumentException(fmt::format("A bone index of the mesh \"{}\" is out of range", Name()));
            vertex.BoneIndices[j] = static_cast<uint8_t>(bone);
            vertex.BoneWeights[static_cast<int>(j)] = packed.BoneWeights[i * 4 + j];
        }
    }
    // The other overload checks the triangles and weights, which are not looked at here.
    SetGeometry(std::move(vertices), packed.SubMeshes);
}

void Mesh::OnLoaded() {
    if (!m_Packed.Positions.empty()) SetGeometry(m_Packed);
}

// The vertices and sub-meshes are not registered fields, so they are carried over here. Going
// through `SetGeometry` gives the copy an edition and a GPU store of its own.
void Mesh::CopyUnregisteredState(const Asset& original) {
    const auto& source = static_cast<const Mesh&>(original);
    SetGeometry(source.m_Vertices, source.m_SubMeshes);
}

gl::GeometryStore& Mesh::Store() {
    if (m_Store) return *m_Store;
    Triangles all;
    // The indices need no shift, as all sub-meshes index the same vertices. After a sub-mesh of 6
    // indices, the next starts at 6.
    for (const Triangles& triangles : m_SubMeshes) all.insert(all.end(), triangles.begin(), triangles.end());
    m_Store = std::make_unique<gl::GeometryStore>();
    m_Store->Upload(m_Vertices, all);
    return *m_Store;
}

} // namespace engine

QUOR_REGISTER(engine::Mesh::Packed) {
    QUOR_FIELDS(Positions, Normals, Uvs, Uv2s, Tangents, Colors, BoneIndices, BoneWeights, SubMeshes);
}

QUOR_REGISTER(engine::Mesh) {
    // Only the packed form is registered; the rest of the state is derived from it in `OnLoaded`.
    QUOR_FIELD(m_Packed).Key("geometry");
}
