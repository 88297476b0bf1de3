/*
 * Merges many meshes into few. CombineAllChildMeshes turns each renderer's sub-meshes into
 * world-space MeshSkeletons, hands them to the MeshAccumulator that matches their material and
 * lightmap index, and finally builds one object for each resulting mesh. Lightmap placement is
 * baked into the second UV set on the way, which is why the merged renderers carry a neutral scale
 * and offset. Accumulate welds equal vertices and drops repeated triangles. StaticBatcher takes
 * another path: it leaves the merging to the engine and only sorts the renderers into batches by
 * material.
 */
#include "fx/mesh/mesh_combiner.h"

#include "core/logging/debug_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/base/format.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/lighting/scene_lights.h"

QUOR_REGISTER(MeshPivotBaker) {}

namespace Core {
namespace {

// An absolute limit for each component, used alike for positions, normals, tangents, colours and
// UVs. It is also the edge length of a welding cell, and the search in Accumulate depends on the
// two being the same.
constexpr float WeldTolerance = 1e-4f;

// Compares component by component, not by distance, and a difference of exactly the tolerance no
// longer counts as near.
template <int N>
bool Near(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    for (int i = 0; i < N; ++i) {
        if (std::abs(a[i] - b[i]) >= WeldTolerance) return false;
    }
    return true;
}

bool Near(const Color& a, const Color& b) {
    return Near(Vector4(a.r, a.g, a.b, a.a), Vector4(b.r, b.g, b.b, b.a));
}

std::string PathOf(const engine::Component& component) {
    return component.GetSceneObject()->Path();
}

/// The cell of the welding grid that a position falls in; equal vertices lie in the same or a neighbouring cell.
glm::i64vec3 CellOf(Vector3 position) {
    // Rounding down keeps cells equally wide on both sides of zero. Double and 64-bit values are
    // needed for size: at 2000 units the cell number is about 20 million, beyond the range in
    // which a float holds every whole number, and from about 214,748 units it would overflow 32
    // bits.
    return glm::i64vec3(glm::floor(glm::dvec3(position) / static_cast<double>(WeldTolerance)));
}

// Different cells may share a key. That only adds candidates, since Accumulate compares the
// vertices themselves. The unsigned casts make negative cells wrap in a defined way.
uint64_t KeyOf(glm::i64vec3 cell) {
    return static_cast<uint64_t>(cell.x) * 73856093u ^ static_cast<uint64_t>(cell.y) * 19349663u ^
           static_cast<uint64_t>(cell.z) * 83492791u;
}

// Scales by x and y, then shifts by z and w: the point (0.5, 0.5) with (0.25, 0.25, 0.5, 0) lands
// on (0.625, 0.125).
Vector2 PlaceOnLightmap(Vector2 uv, Vector4 so) {
    return {uv.x * so.x + so.z, uv.y * so.y + so.w};
}

/// A child of `parent` that keeps the world's origin, as the merged vertices are in world space already.
Ref<engine::SceneObject> WorldPlacedChild(const std::string& name, const Ref<engine::Transform>& parent) {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    if (parent) object->GetTransform()->SetParent(parent, true);
    return object;
}

} // namespace

// The six vertex arrays run in parallel: one index describes the same vertex in each, so they must
// always grow together. The reserve sets capacity only; the triangle list holds three entries per
// triangle and may grow past it.
MeshCombiner::MeshSkeleton::MeshSkeleton() {
    m_Vertices.reserve(MAX_VERTS);
    m_Normals.reserve(MAX_VERTS);
    m_Tangents.reserve(MAX_VERTS);
    m_VertexColors.reserve(MAX_VERTS);
    m_UV.reserve(MAX_VERTS);
    m_UV2.reserve(MAX_VERTS);
    m_Triangles.reserve(MAX_VERTS);
}

// Copies just the vertices that the listed sub-meshes use, moved to world space and renumbered in
// order of first use. A negative scale is reported, but the skeleton is still built.
MeshCombiner::MeshSkeleton MeshCombiner::MeshSkeleton::FromSubMeshes(const engine::Transform& transform,
                                                                     const engine::Mesh& mesh,
                                                                     const std::vector<int>& submeshes, Vector4 so) {
    // The cast only serves GetWorldScale, which takes a reference to a non-const transform.
    const Vector3 scale = Util::GetWorldScale(Ref<engine::Transform>(const_cast<engine::Transform*>(&transform)));
    if (scale.x < 0 || scale.y < 0 || scale.z < 0) {
        DebugUtil::Error("MeshCombiner.MeshSkeleton.FromSubMeshes: Transform ", PathOf(transform),
                         " has a negative scale which will interfere with mesh combining.");
    }
    const engine::Matrix4 toWorld = transform.LocalToWorld();
    // The 3x3 part leaves out the translation, which must not affect directions.
    const glm::mat3 directions(toWorld);
    MeshSkeleton skeleton;
    // Maps an old vertex index to its new one, with -1 for not copied yet. A vertex shared by
    // several triangles or listed sub-meshes is therefore copied once.
    std::vector<int64_t> remap(mesh.Vertices().size(), -1);
    for (const int submesh : submeshes) {
        for (const uint32_t v : At(mesh.SubMeshes(), submesh)) {
            if (remap[v] < 0) {
                remap[v] = skeleton.VertexCount();
                const engine::MeshVertex& vertex = mesh.Vertices()[v];
                skeleton.m_Vertices.push_back(Vector3(toWorld * Vector4(vertex.Position, 1)));
                skeleton.m_Normals.push_back(directions * vertex.Normal);
                // The fourth component is a sign for the bitangent, not part of the direction, so
                // it passes through unchanged.
                skeleton.m_Tangents.emplace_back(directions * Vector3(vertex.Tangent), vertex.Tangent.w);
                skeleton.m_VertexColors.push_back(vertex.Tint.ToColor());
                skeleton.m_UV.push_back(vertex.Uv);
                skeleton.m_UV2.push_back(PlaceOnLightmap(vertex.Uv2, so));
            }
            skeleton.m_Triangles.push_back(static_cast<uint32_t>(remap[v]));
        }
    }
    return skeleton;
}

// Builds a mesh with a single sub-mesh, as a skeleton holds triangles of one material.
Ref<engine::Mesh> MeshCombiner::MeshSkeleton::GetMesh() const {
    std::vector<engine::MeshVertex> vertices(m_Vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].Position = m_Vertices[i];
        vertices[i].Normal = m_Normals[i];
        vertices[i].Tangent = m_Tangents[i];
        vertices[i].Tint = engine::Color32(m_VertexColors[i]);
        vertices[i].Uv = m_UV[i];
        vertices[i].Uv2 = m_UV2[i];
    }
    const Ref<engine::Mesh> mesh = New<engine::Mesh>();
    mesh->SetGeometry(std::move(vertices), {m_Triangles});
    return mesh;
}

MeshCombiner::MeshAccumulator::MeshAccumulator(Ref<engine::Material> material, int32_t lightmapIndex)
    : m_AccumulatedMeshSkeletons(1), m_Material(std::move(material)), m_LightmapIndex(lightmapIndex) {}

// The skeleton's size plays no part, because Accumulate opens another skeleton when the present
// ones are full. With compareMaterialName, different materials of the same name are merged, and
// the result shows the one the accumulator was created with.
bool MeshCombiner::MeshAccumulator::CanAddMesh(const MeshSkeleton&, const engine::Material& material,
                                               int32_t lightmapIndex, bool compareMaterialName) const {
    if (lightmapIndex != m_LightmapIndex) return false;
    if (m_Material.Get() == &material) return true;
    return compareMaterialName && m_Material && m_Material->Name() == material.Name();
}

// Adds a skeleton to the first target with room for it. Vertices already stored are never moved or
// averaged, so indices handed out earlier stay valid.
void MeshCombiner::MeshAccumulator::Accumulate(const MeshSkeleton& skeleton) {
    MeshSkeleton* target = nullptr;
    for (MeshSkeleton& candidate : m_AccumulatedMeshSkeletons) {
        // Counts the vertices before welding, so the sum is an upper bound and a target may end up
        // with spare room. A skeleton is not split: one that reaches MAX_VERTS alone fits no
        // existing target and gets a new one.
        if (candidate.VertexCount() + skeleton.VertexCount() < MAX_VERTS) {
            target = &candidate;
            break;
        }
    }
    if (!target) target = &m_AccumulatedMeshSkeletons.emplace_back();

    int removedVertices = 0;
    std::vector<uint32_t> remap(skeleton.m_Vertices.size());
    for (size_t j = 0; j < skeleton.m_Vertices.size(); ++j) {
        // The first equal vertex in the target's order, looked up through the cells around this one.
        int match = -1;
        const glm::i64vec3 cell = CellOf(skeleton.m_Vertices[j]);
        // Two near positions differ by less than one cell width per axis, so their cells differ by
        // at most one. For example, x = 0.00019 lies in cell 1 and x = 0.00021 in cell 2, although
        // they are only 0.00002 apart; looking in the vertex's own cell alone would miss the
        // match.
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = target->m_Cells.find(KeyOf(cell + glm::i64vec3(dx, dy, dz)));
                    if (found == target->m_Cells.end()) continue;
                    for (const int k : found->second) {
                        const auto at = static_cast<size_t>(k);
                        // All attributes have to agree, so vertices on a hard edge or a UV seam
                        // stay separate even at the same position. Taking the lowest index makes
                        // the result independent of the order in which cells are visited.
                        if ((match < 0 || k < match) && Near(target->m_Vertices[at], skeleton.m_Vertices[j]) &&
                            Near(target->m_VertexColors[at], skeleton.m_VertexColors[j]) &&
                            Near(target->m_Normals[at], skeleton.m_Normals[j]) &&
                            Near(target->m_Tangents[at], skeleton.m_Tangents[j]) &&
                            Near(target->m_UV[at], skeleton.m_UV[j]) && Near(target->m_UV2[at], skeleton.m_UV2[j]))
                            match = k;
                    }
                }
            }
        }
        if (match >= 0) {
            ++removedVertices;
            remap[j] = static_cast<uint32_t>(match);
            continue;
        }
        remap[j] = static_cast<uint32_t>(target->VertexCount());
        // The cell entry takes the index the vertex is about to get, so it has to be made before
        // the arrays grow. Later vertices of the same skeleton can then weld to this one as well.
        target->m_Cells[KeyOf(cell)].push_back(target->VertexCount());
        target->m_Vertices.push_back(skeleton.m_Vertices[j]);
        target->m_Normals.push_back(skeleton.m_Normals[j]);
        target->m_Tangents.push_back(skeleton.m_Tangents[j]);
        target->m_VertexColors.push_back(skeleton.m_VertexColors[j]);
        target->m_UV.push_back(skeleton.m_UV[j]);
        target->m_UV2.push_back(skeleton.m_UV2[j]);
    }

    int removedTriangles = 0;
    for (size_t t = 0; t + 2 < skeleton.m_Triangles.size(); t += 3) {
        const std::array<uint32_t, 3> triangle{remap[skeleton.m_Triangles[t]], remap[skeleton.m_Triangles[t + 1]],
                                               remap[skeleton.m_Triangles[t + 2]]};
        // Each corner gets 21 bits, so keys are unique while indices stay below 2^21 = 2,097,152.
        // The corner order counts: (0, 1, 2) and (0, 2, 1) face opposite ways and are both kept.
        const uint64_t key = (uint64_t{triangle[0]} << 42) ^ (uint64_t{triangle[1]} << 21) ^ triangle[2];
        // The stored value is where the triangle will start in m_Triangles, so it must be read
        // before the insertion below.
        const auto [same, fresh] = target->m_TriangleKeys.try_emplace(key, target->m_Triangles.size());
        bool repeated = !fresh;
        // Keys may collide, so a found one is checked against its triangle.
        if (repeated) {
            const size_t u = same->second;
            repeated = target->m_Triangles[u] == triangle[0] && target->m_Triangles[u + 1] == triangle[1] &&
                       target->m_Triangles[u + 2] == triangle[2];
        }
        if (repeated) {
            ++removedTriangles;
        } else {
            target->m_Triangles.insert(target->m_Triangles.end(), triangle.begin(), triangle.end());
        }
    }
    DebugUtil::Log(Concat("MeshAccumulator.Accumulate: Optimization removed ", removedVertices, " vertices ",
                          removedTriangles, " triangles."));
}

// For a parent "House", a material "Brick" and lightmap 0 this gives
// "House_Material(Brick)_LMI(0)". GetMeshes appends a number counted from 0 when there is more
// than one mesh.
std::string MeshCombiner::MeshAccumulator::GetName(const engine::Transform& parent) const {
    return Format("{0}_Material({1})_LMI({2})", parent.Name(), m_Material ? m_Material->Name() : std::string(),
                  m_LightmapIndex);
}

std::vector<Ref<engine::Mesh>> MeshCombiner::MeshAccumulator::GetMeshes(const std::string& name) const {
    std::vector<Ref<engine::Mesh>> meshes;
    for (size_t i = 0; i < m_AccumulatedMeshSkeletons.size(); ++i) {
        const Ref<engine::Mesh> mesh = m_AccumulatedMeshSkeletons[i].GetMesh();
        mesh->SetName(m_AccumulatedMeshSkeletons.size() == 1 ? name : Concat(name, " ", i));
        meshes.push_back(mesh);
    }
    return meshes;
}

// Source objects whose sub-meshes were all taken are destroyed, so the returned meshes and the new
// objects replace them. Static-batched renderers and those without a mesh are left alone.
std::vector<Ref<engine::Mesh>> MeshCombiner::CombineAllChildMeshes(const Ref<engine::Transform>& parentTransform,
                                                                   bool compareMaterialName) {
    std::vector<MeshAccumulator> accumulators;
    bool addCollider = false;
    for (const Ref<engine::MeshRenderer>& renderer : parentTransform->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (renderer->IsPartOfStaticBatch()) {
            DebugUtil::Error("MeshAccumulator.CombineAllChildMeshes() Can't combine ", PathOf(*renderer),
                             " because it's part of static batch");
            continue;
        }
        const Ref<engine::Mesh> mesh = renderer->GetMesh();
        if (!mesh) continue;
        // One source with a mesh collider is enough to give every combined part a collider.
        addCollider = addCollider || renderer->GetComponent<engine::MeshCollider>();
        // A source with sub-meshes left out stays, so that no geometry disappears.
        if (AccumulateAllSubmeshes(*renderer, *mesh, accumulators, compareMaterialName))
            engine::Destroy(renderer->GetSceneObject());
    }
    return CreateCombinedMeshes(parentTransform, accumulators, addCollider);
}

// Returns true only if every sub-mesh was taken. A null material skips its sub-mesh and goes on,
// while running out of materials ends the loop, with the earlier sub-meshes already accumulated.
bool MeshCombiner::AccumulateAllSubmeshes(engine::MeshRenderer& renderer, const engine::Mesh& mesh,
                                          std::vector<MeshAccumulator>& meshAccumulators, bool compareMaterialName) {
    const engine::Transform& transform = *renderer.GetTransform();
    const std::vector<Ref<engine::Material>>& materials = renderer.SharedMaterials();
    std::vector<bool> taken(static_cast<size_t>(mesh.SubMeshCount()), false);
    bool complete = true;
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
        if (taken[static_cast<size_t>(i)]) continue;
        if (i >= CountOf(materials)) {
            DebugUtil::Error("MeshCombiner.AccumulateAllSubmeshes: GameObject ", PathOf(renderer),
                             " has more submeshes than is does materials.");
            return false;
        }
        const Ref<engine::Material>& material = materials[static_cast<size_t>(i)];
        if (!material) {
            DebugUtil::Error(Concat("MeshCombiner.AccumulateAllSubmeshes: GameObject ", PathOf(renderer),
                                    " material at index ", i, " is null."));
            complete = false;
            continue;
        }
        // Sub-meshes with the same material go into one skeleton, so vertices they share are
        // copied once. With materials A, B, A the groups are {0, 2} and {1}, and index 2 is
        // skipped when the loop reaches it.
        std::vector<int> group{i};
        for (int j = i + 1; j < mesh.SubMeshCount() && j < CountOf(materials); ++j) {
            if (materials[static_cast<size_t>(j)] == material) {
                group.push_back(j);
                taken[static_cast<size_t>(j)] = true;
            }
        }
        const MeshSkeleton skeleton = MeshSkeleton::FromSubMeshes(transform, mesh, group, renderer.LightmapScaleOffset);
        auto found = std::ranges::find_if(meshAccumulators, [&](const MeshAccumulator& accumulator) {
            return accumulator.CanAddMesh(skeleton, *material, renderer.LightmapIndex, compareMaterialName);
        });
        // Growing the vector may move its elements, so found has to take the iterator that emplace
        // returns.
        if (found == meshAccumulators.end()) found = meshAccumulators.emplace(found, material, renderer.LightmapIndex);
        found->Accumulate(skeleton);
    }
    return complete;
}

// The new object stands beside the target, under the same parent. Without accumulators it is still
// created, stays empty, and the returned list is empty.
std::vector<Ref<engine::Mesh>> MeshCombiner::CreateCombinedMeshes(const Ref<engine::Transform>& target,
                                                                  const std::vector<MeshAccumulator>& meshAccumulators,
                                                                  bool addCollider) {
    std::vector<Ref<engine::Mesh>> created;
    const Ref<engine::SceneObject> combined = WorldPlacedChild(Concat(target->Name(), "(Combined)"), target->Parent());
    for (const MeshAccumulator& accumulator : meshAccumulators) {
        for (const Ref<engine::Mesh>& mesh : accumulator.GetMeshes(accumulator.GetName(*target))) {
            const Ref<engine::SceneObject> part = WorldPlacedChild(mesh->Name(), combined->GetTransform());
            const auto renderer = part->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(mesh);
            renderer->SetSharedMaterial(accumulator.Material());
            renderer->LightmapIndex = accumulator.LightmapIndex();
            renderer->LightmapScaleOffset = {1, 1, 0, 0};
            // Copies the renderer's lightmap values into a storage component, so it must follow
            // the two assignments above.
            RendererInfoStorage::StoreLightmapInfo(*part->GetTransform());
            if (addCollider) part->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
            created.push_back(mesh);
        }
    }
    return created;
}

// Extracts one sub-mesh with only the vertices it uses, kept in their source order and in local
// space. For the indices 5, 2, 7, vertex 2 becomes 0, 5 becomes 1 and 7 becomes 2, which gives 1,
// 0, 2. Every vertex is searched for in the whole index list, so the cost grows with vertices
// times indices.
Ref<engine::Mesh> MeshCombiner::SeperateSubMesh(const engine::Mesh& mesh, const engine::MeshRenderer& renderer,
                                                int index) {
    std::vector<uint32_t> triangles = At(mesh.SubMeshes(), index);
    const std::vector<uint32_t> original = triangles;
    std::vector<engine::MeshVertex> vertices;
    for (size_t v = 0; v < mesh.Vertices().size(); ++v) {
        bool used = false;
        for (size_t k = 0; k < original.size(); ++k) {
            if (original[k] != v) continue;
            triangles[k] = static_cast<uint32_t>(vertices.size());
            used = true;
        }
        if (!used) continue;
        engine::MeshVertex vertex = mesh.Vertices()[v];
        // With the placement baked in, the mesh belongs on a renderer with the neutral offset {1,
        // 1, 0, 0}; the source's own offset would be applied twice.
        vertex.Uv2 = PlaceOnLightmap(vertex.Uv2, renderer.LightmapScaleOffset);
        vertex.Tangent = Vector4(0);
        vertices.push_back(vertex);
    }
    const Ref<engine::Mesh> separated = New<engine::Mesh>();
    separated->SetGeometry(std::move(vertices), {triangles});
    return separated;
}

// Each input becomes one sub-mesh of the result, with its own sub-meshes run together, so the
// result needs one material per input.
Ref<engine::Mesh> MeshCombiner::CombineSubMeshes(const std::vector<MeshInstance>& meshes) {
    std::vector<engine::MeshVertex> vertices;
    std::vector<engine::Mesh::Triangles> subMeshes;
    for (const MeshInstance& input : meshes) {
        // Taken before this input's vertices are added: if the first input has 4 vertices, index 2
        // of the second becomes 6.
        const auto offset = static_cast<uint32_t>(vertices.size());
        engine::Mesh::Triangles& triangles = subMeshes.emplace_back();
        for (const engine::Mesh::Triangles& part : input.m_Mesh->SubMeshes()) {
            for (const uint32_t v : part) triangles.push_back(v + offset);
        }
        for (engine::MeshVertex vertex : input.m_Mesh->Vertices()) {
            vertex.Position = Vector3(input.m_Transform * Vector4(vertex.Position, 1));
            vertices.push_back(vertex);
        }
    }
    const Ref<engine::Mesh> joined = New<engine::Mesh>();
    joined->SetGeometry(std::move(vertices), std::move(subMeshes));
    return joined;
}

void StaticBatcher::SetUpStaticBatching2(const Ref<engine::Transform>& root) {
    std::vector<Ref<engine::MeshRenderer>> entries = RecursiveBatchingSearch2(root);
    // An inactive object goes as a whole, while a disabled renderer is removed alone and its
    // object stays. The null entries keep both out of the batches below.
    for (Ref<engine::MeshRenderer>& entry : entries) {
        if (!entry->GetSceneObject()->ActiveInHierarchy()) {
            engine::DestroyImmediate(entry->GetSceneObject());
            entry = nullptr;
        } else if (!entry->Enabled()) {
            engine::DestroyImmediate(entry);
            entry = nullptr;
        }
    }
    int batches = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i] || !entries[i]->SharedMaterial()) continue;
        // Held in a copy of the reference, as the inner loop clears entries[i] in its first round.
        const Ref<engine::Material> material = entries[i]->SharedMaterial();
        std::vector<Ref<engine::SceneObject>> batch;
        for (size_t j = i; j < entries.size(); ++j) {
            // A renderer joins a batch if any of its materials match, and clearing its entry keeps
            // it out of later ones. With materials {A}, {A, B} and {B}, the first two form batch A
            // and the third is left for batch B.
            if (!entries[j] || !ContainsItem(entries[j]->SharedMaterials(), material)) continue;
            batch.push_back(entries[j]->GetSceneObject());
            entries[j] = nullptr;
        }
        ++batches;
        engine::StaticBatching::Combine(batch, root->GetSceneObject());
        if (batch.empty()) continue;
        const auto first = batch.front()->GetComponentInChildren<engine::MeshRenderer>();
        if (first && first->GetMesh()) first->GetMesh()->SetName(Concat("Batch_", batches, "_", material->Name()));
    }
}

// Lists renderers parent first. A name containing "dynamic" in any letter case leaves out that
// object and everything beneath it.
std::vector<Ref<engine::MeshRenderer>> StaticBatcher::RecursiveBatchingSearch2(
    const Ref<engine::Transform>& transform) {
    std::vector<Ref<engine::MeshRenderer>> found;
    std::string name = transform->Name();
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a plain
    // char can have outside ASCII.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("dynamic") != std::string::npos) return found;
    if (const auto renderer = transform->GetComponent<engine::MeshRenderer>()) found.push_back(renderer);
    for (const Ref<engine::Transform>& child : std::vector(transform->Children())) {
        for (Ref<engine::MeshRenderer>& renderer : RecursiveBatchingSearch2(child))
            found.push_back(std::move(renderer));
    }
    return found;
}

} // namespace Core
