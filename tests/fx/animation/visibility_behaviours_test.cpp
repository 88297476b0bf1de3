/*
 * Checks two components that concern what is seen: one reports when an object's renderers leave or
 * enter the view, the other animates a material value to show or fade a mesh. The first test moves
 * the object before a fixed camera and counts the events; the second starts a fade, breaks it off
 * with a show and reads the value between frames.
 */
#include "fx/animation/visibility_behaviours.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

using VisibilityBehavioursTest = EngineTest;

TEST_F(VisibilityBehavioursTest, AnObjectTellsOnceWhenAllItsRenderersLeaveTheViewAndOnceWhenOneReturns) {
    Screen::SetDisplaySize(100, 100);
    SceneObject::Create("Camera")->AddComponent<Camera>()->GetTransform()->SetPosition({0, 0, -10});
    const auto object = SceneObject::Create("Object");
    for (const float x : {0.0f, 2.0f}) {
        const auto part = SceneObject::Create("Part", object->GetTransform());
        part->GetTransform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<MeshRenderer>()->SetMesh(Mesh::Cube());
    }
    const auto detection = object->AddComponent<RendererVisibilityOffscreenDetection>();
    int on = 0, off = 0;
    // The events bind to a method of an Object, so a small counter class stands between them and
    // the local ints, which it reaches by pointer.
    struct Counter : Object {
        int* Count;
        void Count1() { ++*Count; }
    };
    const auto onCounter = New<Counter>(), offCounter = New<Counter>();
    onCounter->Count = &on;
    offCounter->Count = &off;
    detection->BecameOnScreen += Bind(onCounter.Get(), &Counter::Count1);
    detection->BecameOffScreen += Bind(offCounter.Get(), &Counter::Count1);

    Step(2);
    EXPECT_EQ(on, 1);
    // The parts now stand at x -7.5 and -5.5, so the first has left and the second hasn't.
    object->GetTransform()->SetPosition({-7.5f, 0, 0});
    Step(2);
    EXPECT_EQ(off, 0) << "the second part is still in view";
    object->GetTransform()->SetPosition({40, 0, 0});
    Step(3);
    EXPECT_EQ(off, 1);
    object->GetTransform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(on, 2);
    EXPECT_EQ(off, 1);
}

TEST_F(VisibilityBehavioursTest, ShowingDuringAFadeStopsTheFadeAndStartsFromTheBeginning) {
    const auto object = SceneObject::Create("Mesh");
    // Kept inactive until the fields below are set, so that the component starts with its renderer
    // and curves in place.
    object->SetActive(false);
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(New<Material>());
    const auto mesh = object->AddComponent<FadeAndShowMesh>();
    mesh->m_Renderer = renderer;
    mesh->m_PropertyName = {"_Alpha"};
    mesh->m_ValueCurvesShow = {Curve::Linear(0, 0, 1, 1)};
    mesh->m_ValueCurvesFade = {Curve::Linear(0, 1, 1, 0)};
    object->SetActive(true);
    Step();
    const auto alpha = [&] { return renderer->Materials()[0]->GetFloat("_Alpha"); };

    mesh->PlayFadeAnim();
    EXPECT_FLOAT_EQ(alpha(), 1);
    Step(10, 0.05f);
    const float faded = alpha();
    EXPECT_LT(faded, 1);
    mesh->PlayShowAnim();
    EXPECT_FLOAT_EQ(alpha(), 0) << "the show starts at its beginning";
    Step(10, 0.05f);
    EXPECT_GT(alpha(), 0) << "and the fade no longer writes";
    // Another 1.5 s takes the show past its end. The value stays just below 1, as the end does not
    // write the curve's last point.
    Step(30, 0.05f);
    EXPECT_LT(alpha(), 1) << "a finished animation keeps the values of its last frame";
    EXPECT_GT(alpha(), 0.9f);
}

} // namespace
