/*
 * Combines cubes below a room and looks at the meshes that result, their names, the log and what
 * is left of the sources. The fixture supplies the room and helpers for cubes and named materials.
 * The cubes are given no position, so they all lie on the same spot, and the welding test relies
 * on that. One test feeds an accumulator directly to reach its vertex cap, and the last checks
 * which renderers static batching picks.
 */
#include "fx/mesh/mesh_combiner.h"

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"

namespace {

using Core::MeshCombiner;
using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

class MeshCombinerTest : public EngineTest {
protected:
    Ref<engine::MeshRenderer> AddCube(const std::string& name, const Ref<engine::Material>& material) {
        const auto cube = SceneObject::Create(name, m_Room->GetTransform())->AddComponent<engine::MeshRenderer>();
        cube->SetMesh(engine::Mesh::Cube());
        // A null material is passed on as it is, which is how the fault test gets a source that
        // can't be combined.
        cube->SetSharedMaterial(material);
        return cube;
    }
    static Ref<engine::Material> Named(const std::string& name) {
        const auto material = New<engine::Material>();
        material->SetName(name);
        return material;
    }

    Ref<SceneObject> m_Room = SceneObject::Create("Room");
};

TEST_F(MeshCombinerTest, CubesOfOneMaterialBecomeOneWeldedMeshNamedByTheirGroup) {
    const auto stone = Named("Stone");
    AddCube("A", stone);
    AddCube("B", stone);
    const auto meshes = MeshCombiner::CombineAllChildMeshes(m_Room->GetTransform(), false);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->Name(), "Room_Material(Stone)_LMI(-1)");
    EXPECT_EQ(meshes[0]->VertexCount(), engine::Mesh::Cube()->VertexCount()) << "the second cube's are all welded";
    // A cube has 24 vertices, four for each of its six faces, and 12 triangles. The second cube
    // lies exactly on the first, so its vertices weld and its triangles become duplicates, which
    // go as well.
    EXPECT_THAT(TakeInfos(), testing::Contains(HasSubstr("Optimization removed 24 vertices 12 triangles.")));
    EXPECT_TRUE(SceneObject::Find("Room(Combined)/Room_Material(Stone)_LMI(-1)"));
}

TEST_F(MeshCombinerTest, AGroupThatWouldReachTheCapGoesOnInASecondMesh) {
    MeshCombiner::MeshAccumulator group(Named("Sand"), 0);
    MeshCombiner::MeshSkeleton big;
    for (int i = 0; i < 40000; ++i) {
        // Each vertex gets its own x, so none can weld to another of the same skeleton and the
        // count stays at 40000.
        big.m_Vertices.emplace_back(static_cast<float>(i), 0, 0);
        big.m_Normals.emplace_back(0, 1, 0);
        big.m_Tangents.emplace_back(0);
        big.m_VertexColors.push_back(Color::White);
        big.m_UV.emplace_back(0);
        big.m_UV2.emplace_back(0);
    }
    group.Accumulate(big);
    // At z = 1 the second batch can't weld onto the first. 40000 more would go past the cap, so
    // the whole batch opens the second mesh and is not split between the two.
    for (Vector3& vertex : big.m_Vertices) vertex.z = 1;
    group.Accumulate(big);
    const auto meshes = group.GetMeshes("Sand");
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->Name(), "Sand 0");
    EXPECT_EQ(meshes[1]->Name(), "Sand 1");
    EXPECT_EQ(meshes[1]->VertexCount(), 40000);
}

TEST_F(MeshCombinerTest, ASourceWithSubMeshesLeftOutStaysAndEachFaultNamesItsPath) {
    const auto stone = Named("Stone");
    const auto whole = AddCube("Whole", stone);
    const auto missing = AddCube("Missing", nullptr);
    missing->GetTransform()->SetLocalScale({-1, 1, 1});
    MeshCombiner::CombineAllChildMeshes(m_Room->GetTransform(), false);
    // The sources are looked at after a frame has passed, when the combined one is gone and its
    // reference tests false.
    Step();
    EXPECT_FALSE(whole);
    EXPECT_TRUE(missing) << "nothing of it was combined, so it keeps its geometry";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("GameObject Room/Missing material at index 0 is null.")));
}

TEST_F(MeshCombinerTest, StaticBatchingLeavesOutDynamicSubtreesInAnyCase) {
    const auto stone = Named("Stone");
    AddCube("Wall", stone);
    // The crate's own name says nothing about being dynamic. It is left out because of its parent,
    // so the search has to skip the whole subtree and not just the matching object.
    const auto moving = SceneObject::Create("Props_DYNAMIC", m_Room->GetTransform());
    const auto crate = SceneObject::Create("Crate", moving->GetTransform())->AddComponent<engine::MeshRenderer>();
    crate->SetSharedMaterial(stone);
    const auto found = Core::StaticBatcher::RecursiveBatchingSearch2(m_Room->GetTransform());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetSceneObject()->Name(), "Wall");

    Core::StaticBatcher::SetUpStaticBatching2(m_Room->GetTransform());
    EXPECT_TRUE(found[0]->IsPartOfStaticBatch());
    EXPECT_FALSE(crate->IsPartOfStaticBatch());
}

} // namespace
