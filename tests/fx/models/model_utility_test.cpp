/*
 * Builds models from renderers with known meshes and material queues and compares the totals that
 * ModelUtility reports. The helpers keep the numbers easy to follow: a mesh of 300 vertices split
 * 200 to 100, materials that differ by render queue, and renderers hung below the model as
 * children. The second test puts an atlas between the model and a renderer, whose material then
 * replaces the renderer's own in the counts.
 */
#include "fx/models/model_utility.h"

#include "content/sprites/atlas_behaviour.h"
#include "content/sprites/so_atlas_settings.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/value.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

/// 300 vertices: the first sub-mesh uses 200 of them, the second the other 100.
Ref<Mesh> SplitMesh() {
    std::vector<MeshVertex> vertices(300);
    Mesh::Triangles first;
    Mesh::Triangles second;
    // Vertex i becomes the triangle {i, i, i}. It has no area, but it makes the set of vertices a
    // sub-mesh uses exactly its range of i, with none shared between the two.
    for (uint32_t i = 0; i < 300; ++i) (i < 200 ? first : second).insert((i < 200 ? first : second).end(), {i, i, i});
    const auto mesh = New<Mesh>();
    mesh->SetGeometry(std::move(vertices), {first, second});
    return mesh;
}

Ref<Material> MaterialWithQueue(int queue) {
    const auto material = New<Material>();
    material->SetRenderQueue(queue);
    return material;
}

Ref<MeshRenderer> AddRenderer(const Ref<SceneObject>& object, const Ref<Mesh>& mesh,
                              std::vector<Ref<Material>> materials) {
    const auto renderer = SceneObject::Create("Part", object->GetTransform())->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterials(std::move(materials));
    return renderer;
}

using ModelUtilityTest = EngineTest;

TEST_F(ModelUtilityTest, CountsVerticesAlphaVerticesShadowVerticesAndMaterials) {
    const auto model = SceneObject::Create("Model");
    const Ref<Mesh> mesh = SplitMesh();
    // Sub-meshes and materials pair up by index: queue 2000 goes with the 200 vertices and queue
    // 3000 with the 100, so 100 is the expected alpha count.
    const auto renderer = AddRenderer(model, mesh, {MaterialWithQueue(2000), MaterialWithQueue(3000)});

    Validation::ModelInfo info = Validation::ModelUtility::GetInfo(*model);
    EXPECT_EQ(info.VertexCount, 300);
    EXPECT_EQ(info.AlphaVertexCount, 100);
    EXPECT_EQ(info.ShadowVertexCount, 300);
    EXPECT_EQ(info.MaterialCount, 2);

    // A queue just past transparent is not alpha; a second renderer of the mesh counts it again, without shadows.
    renderer->SetSharedMaterials({MaterialWithQueue(2000), MaterialWithQueue(3001)});
    // The new renderer takes the same two materials, so MaterialCount stays at 2 while the
    // vertices double to 600. With its shadows off, the shadow count stays at the first renderer's
    // 300.
    AddRenderer(model, mesh, {renderer->SharedMaterials()})->CastShadows = false;
    info = Validation::ModelUtility::GetInfo(*model);
    EXPECT_EQ(info.VertexCount, 600);
    EXPECT_EQ(info.AlphaVertexCount, 0);
    EXPECT_EQ(info.ShadowVertexCount, 300);
    EXPECT_EQ(info.MaterialCount, 2);
}

TEST_F(ModelUtilityTest, ARendererUnderAnAtlasCountsTheAtlasMaterialOnce) {
    const auto model = SceneObject::Create("Model");
    const auto settings = New<SOAtlasSettings>();
    const Ref<Material> shared = MaterialWithQueue(2450);
    // The settings' material and the atlas's settings are set through reflection by field name, so
    // renaming m_Material or m_Settings breaks this test when it runs and not when it compiles.
    settings->GetType().FindField("m_Material")->Of(Value::Of(*settings)).SetTarget(shared);
    const auto group = SceneObject::Create("Atlas", model->GetTransform());
    const auto atlas = group->AddComponent<AtlasBehaviour>();
    atlas->GetType().FindField("m_Settings")->Of(Value::Of(*atlas)).SetTarget(settings);
    // Two separate materials of queue 2000: if they were counted in place of the atlas's, the
    // total would be 3 materials and no alpha vertices.
    const auto inside = AddRenderer(group, SplitMesh(), {MaterialWithQueue(2000), MaterialWithQueue(2000)});
    AddRenderer(model, SplitMesh(), {MaterialWithQueue(2000)});

    const auto map = Validation::ModelUtility::GetAtlas(*model);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, inside);
    const Validation::ModelInfo info = Validation::ModelUtility::GetInfo(*model);
    EXPECT_EQ(info.MaterialCount, 2);
    // The atlas material's queue of 2450 counts as alpha and stands for both sub-meshes of the
    // inner renderer, so all 300 of its vertices count. The renderer outside the atlas adds 300
    // plain ones.
    EXPECT_EQ(info.AlphaVertexCount, 300);
    EXPECT_EQ(info.VertexCount, 600);
}

} // namespace
