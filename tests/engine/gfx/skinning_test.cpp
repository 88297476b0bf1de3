/*
 * Bends a two-square arm by moving its bones' transforms and checks in captured pictures that each
 * square goes with its bone. The fixture builds a skeleton, a mesh whose vertices name bones by
 * index, and scene objects that bear the bones' names under one model. Other tests cover a
 * skeleton with fewer bones than the mesh uses and vertex weights that a mesh must refuse.
 */
#include "engine/anim/skeleton.h"
#include "engine/base/exception.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "support/engine_test.h"
#include "support/pixels.h"

using namespace engine;
using test::HasPixel;
using testing::HasSubstr;

namespace {

/// A square of one unit from y `bottom`, seen from both sides, that follows one bone.
void AddSquare(std::vector<MeshVertex>& vertices, Mesh::Triangles& triangles, float bottom, uint8_t bone) {
    // Taken before the corners are added, so the indices point at this square's own vertices and
    // not at those of an earlier one.
    const auto first = static_cast<uint32_t>(vertices.size());
    for (const Vector2& corner : {Vector2(-0.5f, 0), Vector2(0.5f, 0), Vector2(0.5f, 1), Vector2(-0.5f, 1)})
        vertices.push_back({.Position = {corner.x, bottom + corner.y, 0},
                            .BoneIndices = {bone, 0, 0, 0},
                            .BoneWeights = {1, 0, 0, 0}});
    // Two triangles in one winding, then the same two in the other, which makes the square visible
    // from both sides.
    for (const uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u, 0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(first + i);
}

/// A two-bone arm: "hip" at the origin holds the lower square, "tip" one unit up the upper one. Seen by an
/// orthographic camera at ten pixels to the unit, with the origin in the middle of 100 x 100 pixels.
class SkinningTest : public EngineTest {
protected:
    SkinningTest() {
        Screen::SetDisplaySize(100, 100);
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->GetSceneObject()->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        camera->Orthographic = true;

        auto skeleton = New<Skeleton>();
        skeleton->SetBones({{.Name = "hip"}, {.Name = "tip", .Parent = 0, .Rest = {.Position = {0, 1, 0}}}});
        std::vector<MeshVertex> vertices;
        Mesh::Triangles triangles;
        AddSquare(vertices, triangles, 0, 0);
        AddSquare(vertices, triangles, 1, 1);
        auto mesh = New<Mesh>();
        mesh->SetGeometry(std::move(vertices), {triangles});

        hip = SceneObject::Create("hip", model->GetTransform())->GetTransform();
        tip = SceneObject::Create("tip", hip)->GetTransform();
        // The same place as the tip's rest position in the skeleton, so the mesh starts out
        // undeformed. The upper square then covers pixels 45 to 55 across and 60 to 70 up.
        tip->SetLocalPosition({0, 1, 0});
        renderer = SceneObject::Create("Body", model->GetTransform())->AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSkeleton(skeleton);
        renderer->GetMaterial()->Blend = BlendMode::Opaque;
        renderer->GetMaterial()->SetColor(Color::Red);
    }

    // Created by its initializer before the constructor's body runs, which already hangs the hip
    // and the renderer under it.
    Ref<SceneObject> model = SceneObject::Create("Model");
    Ref<Transform> hip;
    Ref<Transform> tip;
    Ref<SkinnedMeshRenderer> renderer;
};

} // namespace

TEST_F(SkinningTest, TheMeshFollowsItsBones) {
    EXPECT_EQ(renderer->Bones(), (std::vector{hip, tip}));
    Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(50, 55, Color::Red));
    EXPECT_THAT(picture, HasPixel(50, 65, Color::Red));
    EXPECT_THAT(picture, HasPixel(80, 65, Color::Black));

    tip->SetLocalPosition({3, 1, 0});
    picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(50, 55, Color::Red)) << "the hip's part stays";
    EXPECT_THAT(picture, HasPixel(50, 65, Color::Black));
    EXPECT_THAT(picture, HasPixel(80, 65, Color::Red)) << "the tip's part moved with it";

    // Turning the hip a quarter to the right carries the tip along: the arm now runs from x -2 to 0.
    tip->SetLocalPosition({0, 1, 0});
    hip->SetLocalRotation(AngleAxis(-90, Axis::Forward));
    // The arm now covers pixels 30 to 50 across and 45 to 55 up. Turned the other way it would
    // reach x 25; with the model moved but the hip not turned, the tip's square would still be at
    // 30, 65.
    model->GetTransform()->SetPosition({-2, 0, 0});
    picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(35, 50, Color::Red));
    EXPECT_THAT(picture, HasPixel(45, 50, Color::Red));
    EXPECT_THAT(picture, HasPixel(25, 50, Color::Black));
    EXPECT_THAT(picture, HasPixel(30, 65, Color::Black));
}

TEST_F(SkinningTest, ASkeletonTooSmallForItsMeshShowsTheBindPoseAndSaysSo) {
    auto small = New<Skeleton>();
    small->SetBones({{.Name = "hip"}});
    renderer->SetSkeleton(small);
    tip->SetLocalPosition({3, 1, 0});
    // Captured twice, so that an error logged at each picture would be counted twice below. The
    // tip has moved by 3, yet its square must stay at 50, 65.
    Graphics::Capture();
    const Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(50, 65, Color::Red));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "once, not at every picture";
    EXPECT_THAT(errors[0], HasSubstr("its mesh uses 2"));
}

TEST(MeshTest, RefusesABrokenBoneWeight) {
    // NaN needs its own case because it compares false with everything, so a test for weights
    // below zero would let it through. The vertex has no other field set and there are no
    // triangles, which leaves the weight as the cause.
    for (const float weight : {-0.5f, NAN}) {
        auto mesh = New<Mesh>();
        EXPECT_THROW(mesh->SetGeometry({{.BoneWeights = {weight, 0, 0, 0}}}, {}), ArgumentException) << weight;
    }
}
