#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/content.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class VisibilityTest : public EngineTest {
protected:
    VisibilityTest() {
        Screen::SetDisplaySize(100, 100);
        m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        m_Camera->GetTransform()->SetPosition({0, 0, -10});
    }

    /// Counts its visibility changes: +1 for each became-visible, -1 for each became-invisible.
    struct Watch : Object {
        void Shown() { ++Changes; }
        void Hidden() { --Changes; }
        int Changes = 0;
    };

    static Ref<Watch> Follow(Renderer& renderer) {
        const auto watch = New<Watch>();
        renderer.BecameVisible += Bind(watch.Get(), &Watch::Shown);
        renderer.BecameInvisible += Bind(watch.Get(), &Watch::Hidden);
        return watch;
    }

    Ref<Camera> m_Camera;
};

/// Sixty degrees high and as wide, from ten units before the origin.
TEST_F(VisibilityTest, TheFrustumHoldsWhatTheCameraSees) {
    const Frustum view = Frustum::FromMatrix(m_Camera->Projection() * m_Camera->WorldToCamera());
    const struct {
        Vector3 Center;
        float Size;
        bool Inside;
    } boxes[] = {
        {{0, 0, 0}, 1, true},     {{0, 0, -20}, 1, false},      {{30, 0, 0}, 1, false},
        {{0, -30, 0}, 1, false},  {{0, 0, 2000}, 1, false},     {{6.2f, 0, 0}, 1, true},
        {{7.5f, 0, 0}, 1, false}, {{0, 0, -9.9f}, 0.1f, false}, {{30, 0, 0}, 60, true},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.Center.x + box.Center.y + box.Center.z);
        EXPECT_EQ(view.Overlaps(Bounds(box.Center, Vector3(box.Size))), box.Inside);
    }
}

/// The test on lanes answers as each plane's own sums would, box by box: boxes all round the view's edges and
/// corners, flat ones, and parts that are NaN or infinite.
TEST_F(VisibilityTest, TheFrustumAnswersAsItsPlanesOneByOne) {
    const Frustum view = Frustum::FromMatrix(m_Camera->Projection() * m_Camera->WorldToCamera());
    const auto plain = [&view](const Bounds& box) {
        for (const Plane& plane : view.Planes) {
            const Vector3 reach = glm::abs(plane.Normal);
            const float across = reach.x * box.Extents.x + reach.y * box.Extents.y + reach.z * box.Extents.z;
            const float distance = plane.Normal.x * box.Center.x + plane.Normal.y * box.Center.y +
                                   plane.Normal.z * box.Center.z + plane.Distance;
            if (distance < -across) return false;
        }
        return true;
    };
    RandomGenerator random(81);
    std::vector<Bounds> boxes;
    for (int i = 0; i < 4000; ++i) {
        // Along the edges of the view, sixty degrees either way from ten units before the origin.
        const float depth = random.Range(-12, 120);
        const float edge = (depth + 10) * 0.58f;
        const Vector3 center(random.Range(-1.1f, 1.1f) * edge, random.Range(-1.1f, 1.1f) * edge, depth);
        const float size = i % 5 == 0 ? 0.0f : random.Range(0, 3);
        boxes.emplace_back(center, Vector3(size, random.Range(0, 3), i % 7 == 0 ? 0.0f : random.Range(0, 3)));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    boxes.emplace_back(Vector3(nan, 0, 0), Vector3(1));
    boxes.emplace_back(Vector3(0), Vector3(nan, 1, 1));
    boxes.emplace_back(Vector3(infinity, 0, 0), Vector3(1));
    boxes.emplace_back(Vector3(0), Vector3(infinity));
    boxes.emplace_back(Vector3(-0.0f), Vector3(-0.0f));
    int inside = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(view.Overlaps(boxes[i]), plain(boxes[i])) << "box " << i;
        inside += plain(boxes[i]) ? 1 : 0;
    }
    // Both answers are common.
    EXPECT_GT(inside, 500);
    EXPECT_LT(inside, 3500);
}

/// The placed box is what glm's own steps give, to the bit: placements with turns, scales of every sign, zero and
/// negative-zero parts, NaN, and a matrix whose w is not 1.
TEST(TransformBoundsTest, EqualsTheBoxOfGlmsStepsToTheBit) {
    const auto plain = [](const Matrix4& matrix, const Bounds& local) {
        const Vector4 placed = matrix * Vector4(local.Center, 1);
        Bounds world;
        world.Center = placed.w == 1 ? Vector3(placed) : MultiplyPoint(matrix, local.Center);
        world.Extents = Vector3(0.0f);
        for (int axis = 0; axis < 3; ++axis) world.Extents += glm::abs(Vector3(matrix[axis])) * local.Extents[axis];
        return world;
    };
    const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    RandomGenerator random(65);
    std::vector<std::pair<Matrix4, Bounds>> cases;
    for (int i = 0; i < 200; ++i) {
        const Vector3 position(random.Range(-50, 50), random.Range(-50, 50), random.Range(-50, 50));
        const Quaternion rotation = Euler({random.Range(-180, 180), random.Range(-180, 180), random.Range(-180, 180)});
        const Vector3 scale(random.Range(-3, 3), random.Range(-3, 3), random.Range(-3, 3));
        const Bounds local({random.Range(-2, 2), random.Range(-2, 2), random.Range(-2, 2)},
                           {random.Range(0, 4), random.Range(0, 4), random.Range(0, 4)});
        cases.emplace_back(TRS(position, rotation, scale), local);
    }
    Matrix4 zeros(1.0f);
    zeros[0] = Vector4(-0.0f, 0.0f, -0.0f, 0.0f);
    zeros[3] = Vector4(-0.0f, 2.0f, 0.0f, 1.0f);
    cases.emplace_back(zeros, Bounds(Vector3(-0.0f), Vector3(0.0f)));
    cases.emplace_back(zeros, Bounds({1, -0.0f, 2}, {-0.0f, 3, 0}));
    Matrix4 unknown(1.0f);
    unknown[1][2] = std::numeric_limits<float>::quiet_NaN();
    cases.emplace_back(unknown, Bounds({1, 2, 3}, {1, 1, 1}));
    cases.emplace_back(glm::perspective(1.0f, 1.5f, 0.3f, 100.0f), Bounds({1, 2, -5}, {1, 2, 3}));
    cases.emplace_back(Matrix4(0.0f), Bounds({1, 2, 3}, {1, 2, 3}));
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [matrix, local] = cases[i];
        const Bounds fast = TransformBounds(matrix, local);
        const Bounds expected = plain(matrix, local);
        EXPECT_TRUE(same(fast.Center, expected.Center) && same(fast.Extents, expected.Extents)) << "case " << i;
    }
}

TEST_F(VisibilityTest, ARendererBecomesVisibleAndInvisibleAsItEntersAndLeavesTheView) {
    const auto cube = SceneObject::Create("Cube")->AddComponent<MeshRenderer>();
    cube->SetMesh(Mesh::Cube());
    const Ref<Watch> watch = Follow(*cube);
    Step();
    EXPECT_TRUE(cube->IsVisible());
    EXPECT_EQ(watch->Changes, 1);

    cube->GetTransform()->SetPosition({40, 0, 0});
    Step();
    EXPECT_FALSE(cube->IsVisible());
    EXPECT_EQ(watch->Changes, 0);
    Step(3);
    EXPECT_EQ(watch->Changes, 0);

    // A camera that does not see the layer does not count; disabling hides at once.
    cube->GetTransform()->SetPosition({0, 0, 0});
    cube->GetSceneObject()->SetLayer(5);
    m_Camera->CullingMask = ~(1 << 5);
    Step();
    EXPECT_FALSE(cube->IsVisible());
    m_Camera->CullingMask = -1;
    Step();
    EXPECT_TRUE(cube->IsVisible());
    cube->SetEnabled(false);
    EXPECT_FALSE(cube->IsVisible());
    EXPECT_EQ(watch->Changes, 0);
}

// The test walks a list kept beside the enabled renderers, with their layers: it must follow enabling, disabling,
// changes of layer and renderers that a listener hides while the walk is under way.
TEST_F(VisibilityTest, TheWalkFollowsRenderersThatComeGoAndChangeLayer) {
    std::vector<Ref<MeshRenderer>> cubes;
    for (int i = 0; i < 12; ++i) {
        cubes.push_back(SceneObject::Create("Cube" + std::to_string(i))->AddComponent<MeshRenderer>());
        cubes.back()->SetMesh(Mesh::Cube());
    }
    const auto visible = [&] {
        std::string shown;
        for (const auto& cube : cubes) shown += cube->IsVisible() ? '1' : '0';
        return shown;
    };
    Step();
    EXPECT_EQ(visible(), "111111111111");

    for (int i = 0; i < 12; ++i) cubes[i]->SetEnabled(i % 4 == 0);
    Step();
    EXPECT_EQ(visible(), "100010001000");

    // Enabled again they are tested again; a layer no camera sees hides one.
    m_Camera->CullingMask = ~(1 << 7);
    for (int i = 0; i < 12; ++i) cubes[i]->SetEnabled(true);
    cubes[5]->GetSceneObject()->SetLayer(7);
    Step();
    EXPECT_EQ(visible(), "111110111111");

    // Moved away, the first hides the last as it turns invisible, in the same walk.
    cubes[0]->BecameInvisible += [&] { cubes[11]->GetSceneObject()->SetActive(false); };
    cubes[0]->GetTransform()->SetPosition({40, 0, 0});
    cubes[5]->GetSceneObject()->SetLayer(0);
    Step();
    EXPECT_EQ(visible(), "011111111110");

    // The events follow the order in which the renderers were enabled, past the holes that those disabled left; one
    // that a listener enables in the walk is tested in the next.
    std::string order;
    for (int i = 1; i < 11; ++i) {
        cubes[i]->SetEnabled(false);
        cubes[i]->BecameVisible += [&order, i] { order += static_cast<char>('a' + i); };
    }
    for (const int i : {3, 7, 1, 9}) cubes[i]->SetEnabled(true);
    cubes[7]->BecameVisible += [&] { cubes[2]->SetEnabled(true); };
    Step();
    EXPECT_EQ(order, "dhbj");
    Step();
    EXPECT_EQ(order, "dhbjc");
    EXPECT_EQ(visible(), "011100010100");

    // One that a listener disables and enables again while the walk is under way is still tested in that walk.
    cubes[1]->BecameInvisible += [&] {
        cubes[9]->SetEnabled(false);
        cubes[9]->SetEnabled(true);
    };
    cubes[1]->GetTransform()->SetPosition({40, 0, 0});
    Step();
    EXPECT_EQ(visible(), "001100010100");
}

// The walk closes the holes that leaving renderers left as it passes them, moving the entries after them: what is
// written of a renderer later (its visibility, its leaving) must reach its entry where it now lies, also after a
// listener's throw cut a walk short.
TEST_F(VisibilityTest, EntriesMovedOverTheHolesStillFollowTheirRenderers) {
    std::vector<Ref<MeshRenderer>> cubes;
    std::vector<Ref<Watch>> watches;
    for (int i = 0; i < 16; ++i) {
        cubes.push_back(SceneObject::Create("Cube" + std::to_string(i))->AddComponent<MeshRenderer>());
        cubes.back()->SetMesh(Mesh::Cube());
        watches.push_back(Follow(*cubes.back()));
    }
    const auto visible = [&] {
        std::string shown;
        for (const auto& cube : cubes) shown += cube->IsVisible() ? '1' : '0';
        return shown;
    };
    const auto place = [&](std::initializer_list<int> which, float x) {
        for (const int i : which) cubes[i]->GetTransform()->SetPosition({x, 0, 0});
    };
    Step();
    // Fewer than half leave: each walk closes its holes all the same.
    for (const int i : {0, 2, 5}) cubes[i]->SetEnabled(false);
    place({6, 15}, 40);
    Step();
    EXPECT_EQ(visible(), "0101100111111110");
    cubes[0]->SetEnabled(true);
    place({6}, 0);
    place({1, 14}, 40);
    Step();
    EXPECT_EQ(visible(), "1001101111111100");
    // A listener throws halfway through: the walk stops there, and the next one takes up every renderer.
    cubes[3]->BecameInvisible += [] { throw InvalidOperationException("listener"); };
    cubes[9]->SetEnabled(false);
    place({3, 4, 13}, 40);
    EXPECT_THROW(Renderer::UpdateVisibility(), InvalidOperationException);
    EXPECT_EQ(visible(), "1000101110111100");
    Step();
    EXPECT_EQ(visible(), "1000001110111000");
    cubes[9]->SetEnabled(true);
    place({1, 3, 4, 13, 14, 15}, 0);
    Step();
    EXPECT_EQ(visible(), "1101101111111111");
    // Each change was heard once: each one seen now heard one show more than it heard hides.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(watches[i]->Changes, i == 2 || i == 5 ? 0 : 1) << i;
}

// A few holes stay where they are, passed over, until they are an eighth of the list: the entries behind them still
// answer for their renderers, the events keep the order in which the renderers were enabled, a walk that a listener's
// throw cuts short leaves nobody out, and the walk that closes them moves every entry over them.
TEST_F(VisibilityTest, AFewHolesStayInPlaceUntilAWalkClosesThemAll) {
    constexpr int Count = 40;
    std::vector<Ref<MeshRenderer>> cubes;
    std::vector<Ref<Watch>> watches;
    std::string order;
    for (int i = 0; i < Count; ++i) {
        cubes.push_back(SceneObject::Create("Cube" + std::to_string(i))->AddComponent<MeshRenderer>());
        cubes.back()->SetMesh(Mesh::Cube());
        watches.push_back(Follow(*cubes.back()));
        cubes.back()->BecameVisible += [&order, i] { order += "+" + std::to_string(i) + " "; };
        cubes.back()->BecameInvisible += [&order, i] { order += "-" + std::to_string(i) + " "; };
    }
    const auto hidden = [&] {
        std::string which;
        for (int i = 0; i < Count; ++i) {
            if (!cubes[i]->IsVisible()) which += std::to_string(i) + " ";
        }
        return which;
    };
    const auto place = [&](std::initializer_list<int> which, float x) {
        for (const int i : which) cubes[i]->GetTransform()->SetPosition({x, 0, 0});
    };
    Step();
    EXPECT_EQ(hidden(), "");
    // Two holes of forty stay; those behind them still change.
    order.clear();
    cubes[1]->SetEnabled(false);
    cubes[20]->SetEnabled(false);
    place({30, 3}, 40);
    Step();
    EXPECT_EQ(order, "-1 -20 -3 -30 ");
    EXPECT_EQ(hidden(), "1 3 20 30 ");
    // One enabled again joins at the end, and hears after those that were there.
    order.clear();
    cubes[1]->SetEnabled(true);
    place({30, 3}, 0);
    place({35}, 40);
    Step();
    EXPECT_EQ(order, "+3 +30 -35 +1 ");
    EXPECT_EQ(hidden(), "20 35 ");
    // A listener throws halfway through a walk that leaves its holes: the next walk takes up every renderer.
    order.clear();
    cubes[12]->BecameInvisible += [] { throw InvalidOperationException("listener"); };
    cubes[25]->SetEnabled(false);
    place({12, 33}, 40);
    EXPECT_THROW(Renderer::UpdateVisibility(), InvalidOperationException);
    EXPECT_EQ(hidden(), "12 20 25 35 ");
    Step();
    EXPECT_EQ(hidden(), "12 20 25 33 35 ");
    // The throw closed the holes behind it; four more leave, five of thirty-nine, and one walk closes them all.
    order.clear();
    for (const int i : {5, 6, 7, 8}) cubes[i]->SetEnabled(false);
    place({12, 33, 35}, 0);
    place({39}, 40);
    Step();
    EXPECT_EQ(order, "-5 -6 -7 -8 +12 +33 +35 -39 ");
    EXPECT_EQ(hidden(), "5 6 7 8 20 25 39 ");
    order.clear();
    for (const int i : {5, 20}) cubes[i]->SetEnabled(true);
    place({1}, 40);
    place({39}, 0);
    Step();
    EXPECT_EQ(order, "+39 -1 +5 +20 ");
    EXPECT_EQ(hidden(), "1 6 7 8 25 ");
    // Each change was heard once: each one seen now heard one show more than it heard hides.
    for (int i = 0; i < Count; ++i) EXPECT_EQ(watches[i]->Changes, cubes[i]->IsVisible() ? 1 : 0) << i;
}

// Renderers of several classes share the walk, each reaching its bounds in its own way. A model's body stands at the
// identity below a shot that moves, turns and stretches every frame, as a bolt's does: it is seen exactly where the
// shot's kept matrix puts it, across the edge of the view and back.
TEST_F(VisibilityTest, EachClassOfRendererIsTestedByItsOwnBoundsWhereverItsParentsPutIt) {
    const auto sparks = test::BuildObject(R"({ ParticleSystem: {
        Loop: true, Duration: 1, RateOverTime: 0, StartLifetime: 100, StartSpeed: 0,
        Bursts: [{ Time: 0, Count: 3 }] }, ParticleSystemRenderer: {} })");
    sparks->GetTransform()->SetPosition({40, 0, 0});
    const auto wall = SceneObject::Create("Wall")->AddComponent<MeshRenderer>();
    wall->SetMesh(Mesh::Cube());
    const auto pool = SceneObject::Create("Pool")->GetTransform();
    pool->SetPosition({0.5f, 0, 0});
    const auto shot = SceneObject::Create("Shot", pool)->GetTransform();
    const auto art = SceneObject::Create("Art", shot)->GetTransform();
    const auto body = SceneObject::Create("Body", art)->AddComponent<SkinnedMeshRenderer>();
    body->SetMesh(Mesh::Cube());
    const Frustum view = Frustum::FromMatrix(m_Camera->Projection() * m_Camera->WorldToCamera());
    std::string seen, expected;
    for (int frame = 0; frame < 24; ++frame) {
        const float out = 0.5f * static_cast<float>(std::min(frame, 23 - frame));
        shot->SetLocalPosition({4.5f + out, 0.1f * static_cast<float>(frame % 3), 0});
        shot->SetLocalRotation(Euler(0, 15.0f * static_cast<float>(frame), 0));
        shot->SetLocalScale({1, 1, 1 + 0.5f * static_cast<float>(frame % 4)});
        Step();
        seen += body->IsVisible() ? '1' : '0';
        const Bounds bounds = TransformBounds(body->GetTransform()->LocalToWorld(), Mesh::Cube()->GetBounds());
        expected += view.Overlaps(bounds) ? '1' : '0';
        EXPECT_TRUE(wall->IsVisible());
        EXPECT_FALSE(sparks->GetComponent<ParticleSystemRenderer>()->IsVisible());
    }
    EXPECT_EQ(seen, expected);
    // The path leaves the view and comes back into it.
    EXPECT_NE(expected.find("10"), std::string::npos);
    EXPECT_NE(expected.find("01"), std::string::npos);
}

// A mesh's renderer keeps its box between tests: it must still follow every move above it, a change of its mesh's
// geometry and another mesh, to the bit.
TEST_F(VisibilityTest, AMeshsKeptBoundsFollowItsParentsAndItsMesh) {
    const auto root = SceneObject::Create("Root")->GetTransform();
    const auto middle = SceneObject::Create("Middle", root)->GetTransform();
    const auto rigid = SceneObject::Create("Rigid", middle)->AddComponent<MeshRenderer>();
    const auto skinned = SceneObject::Create("Skinned", middle)->AddComponent<SkinnedMeshRenderer>();
    const auto mesh = New<Mesh>();
    mesh->SetGeometry(Mesh::Cube()->Vertices(), Mesh::Cube()->SubMeshes());
    rigid->SetMesh(mesh);
    skinned->SetMesh(mesh);
    const auto check = [&](const char* what) {
        for (const Renderer* renderer : std::initializer_list<const Renderer*>{rigid.Get(), skinned.Get()}) {
            Bounds bounds;
            ASSERT_TRUE(renderer->TryGetBounds(bounds)) << what;
            const Ref<Mesh> shown = renderer->GetMesh();
            EXPECT_EQ(bounds, TransformBounds(renderer->GetTransform()->LocalToWorld(), shown->GetBounds())) << what;
        }
    };
    check("first");
    check("kept");
    root->SetPosition({3, 0, 0});
    check("root moved");
    middle->SetLocalRotation(Euler(0, 30, 0));
    check("parent turned");
    rigid->GetTransform()->SetLocalScale({2, 1, 1});
    skinned->GetTransform()->SetLocalScale({1, 3, 1});
    check("own scale");
    std::vector<MeshVertex> wider = mesh->Vertices();
    for (MeshVertex& vertex : wider) vertex.Position *= 4.0f;
    mesh->SetGeometry(std::move(wider), Mesh::Cube()->SubMeshes());
    check("geometry");
    // Emptied of its geometry, it shows nothing, though a box is kept for the chain's stamp.
    mesh->SetGeometry({}, {});
    Bounds none;
    EXPECT_FALSE(rigid->TryGetBounds(none));
    EXPECT_FALSE(skinned->TryGetBounds(none));
    rigid->SetMesh(Mesh::Cube());
    skinned->SetMesh(Mesh::Cube());
    check("other mesh");
    const auto other = SceneObject::Create("Other")->GetTransform();
    other->SetPosition({0, 5, 0});
    middle->SetParent(other, false);
    check("new parent");
    // And the walk sees the box move out of the view.
    other->SetPosition({60, 0, 0});
    Step();
    EXPECT_FALSE(rigid->IsVisible());
    EXPECT_FALSE(skinned->IsVisible());
    other->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(rigid->IsVisible());
    EXPECT_TRUE(skinned->IsVisible());
}

TEST_F(VisibilityTest, ParticlesAreVisibleOnlyWhileThereAreSomeInView) {
    const auto object = test::BuildObject(R"({ ParticleSystem: {
        Loop: false, Duration: 0.2, RateOverTime: 0, StartLifetime: 0.5, StartSpeed: 0,
        Bursts: [{ Time: 0, Count: 3 }] }, ParticleSystemRenderer: {} })");
    const auto renderer = object->GetComponent<ParticleSystemRenderer>();
    Step();
    EXPECT_TRUE(renderer->IsVisible());
    StepFor(0.6f);
    EXPECT_FALSE(renderer->IsVisible());
    // Finished, it left the test; played again, it is back in it.
    object->GetComponent<ParticleSystem>()->Play();
    Step();
    EXPECT_TRUE(renderer->IsVisible());
}

struct WaitCase {
    const char* Fields;
    float Seconds;
    /// Stopped after this many seconds of that, as a pooled effect's soft stop does; never when negative.
    float StopAfter = -1;
};

/// A system off screen waits; whenever it is seen again or asked after, it has what stepping every frame would have
/// given it. A twin without a renderer, which never waits, steps every frame beside it.
TEST_F(VisibilityTest, AParticleSystemOffScreenWaitsAndIsSeenAgainAsSteppingWouldHaveLeftIt) {
    const WaitCase cases[] = {
        {"Loop: true, RateOverTime: 20, StartLifetime: 0.4, StartSpeed: 2", 0.75f},
        {"Loop: true, RateOverTime: 15, StartLifetime: [0.2, 0.5], StartSpeed: [1, 3], SimulationSpace: \"World\"",
         0.6f},
        {"Loop: false, Duration: 0.3, RateOverTime: 0, StartLifetime: 1, StartSpeed: 1, "
         "Bursts: [{ Time: 0.1, Count: 5 }, { Time: 0.2, Count: 3 }]",
         0.5f},
        // Over while off screen: a burst that ran out, and a loop stopped softly.
        {"Loop: false, Duration: 0.1, RateOverTime: 0, StartLifetime: 0.3, Bursts: [{ Time: 0, Count: 4 }]", 1},
        {"Loop: true, RateOverTime: 30, StartLifetime: 0.25, StartSpeed: 1", 1, 0.3f},
    };
    for (const WaitCase& test : cases) {
        SCOPED_TRACE(test.Fields);
        const std::string fields = Concat("AutoRandomSeed: false, RandomSeed: 7, ", test.Fields);
        const auto waiting =
            test::BuildObject(Concat("{ ParticleSystem: { ", fields, " }, ParticleSystemRenderer: {} }"));
        const auto stepped = test::BuildObject(Concat("{ ParticleSystem: { ", fields, " } }"));
        const Vector3 away(1000, 0, 0);
        waiting->GetTransform()->SetPosition(away);
        stepped->GetTransform()->SetPosition(away);
        const auto system = waiting->GetComponent<ParticleSystem>();
        const auto twin = stepped->GetComponent<ParticleSystem>();
        const auto renderer = waiting->GetComponent<ParticleSystemRenderer>();
        if (test.StopAfter >= 0) {
            StepFor(test.StopAfter);
            system->Stop();
            twin->Stop();
        }
        StepFor(test.Seconds - std::max(test.StopAfter, 0.0f));
        EXPECT_FALSE(renderer->IsVisible());

        // The camera comes to them.
        m_Camera->GetTransform()->SetPosition(away + Vector3(0, 0, -10));
        Step();
        EXPECT_EQ(renderer->IsVisible(), twin->ParticleCount() > 0);
        EXPECT_EQ(system->IsPlaying(), twin->IsPlaying());
        EXPECT_EQ(system->IsAlive(), twin->IsAlive());
        const auto mine = system->GetParticles();
        const auto theirs = twin->GetParticles();
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_LT(Distance(mine[i].Position, theirs[i].Position), 1e-3f) << i;
            EXPECT_NEAR(mine[i].Age, theirs[i].Age, 1e-4f) << i;
        }
        m_Camera->GetTransform()->SetPosition({0, 0, -10});
        DestroyImmediate(waiting);
        DestroyImmediate(stepped);
    }
}

/// The pool asks its effects every frame whether they still show something: a system that waits answers from what
/// it knew when it began to wait, and catches up only once the answer could change.
/// A burst whose particles have all died while its cycle runs on has nothing to step or show, in view or not: it says
/// what stepping says meanwhile, ends with its cycle, and plays again from the start.
TEST_F(VisibilityTest, ABurstThatHasRunOutWaitsOutItsCycleAsSteppingWould) {
    const char* fields = R"({ ParticleSystem: { AutoRandomSeed: false, Loop: false, Duration: 0.5, RateOverTime: 0,
        StartLifetime: [0.05, 0.1], StartSpeed: 0, Bursts: [{ Time: 0, Count: 3 }] }, ParticleSystemRenderer: {} })";
    const auto waiting = test::BuildObject(fields);
    const auto stepped = test::BuildObject(fields);
    DestroyImmediate(stepped->GetComponent<ParticleSystemRenderer>());
    const auto system = waiting->GetComponent<ParticleSystem>();
    const auto twin = stepped->GetComponent<ParticleSystem>();
    const auto renderer = waiting->GetComponent<ParticleSystemRenderer>();
    const auto watch = Follow(*renderer);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Step();
        EXPECT_TRUE(renderer->IsVisible());
        // Asked as the effect pools ask, each frame; the rest is asked only once it is over.
        for (int frame = 0; frame < 40; ++frame) {
            Step();
            ASSERT_EQ(system->IsAlive(false), twin->IsAlive(false)) << frame;
        }
        EXPECT_FALSE(renderer->IsVisible());
        EXPECT_EQ(watch->Changes, 0);
        EXPECT_FALSE(system->IsPlaying());
        EXPECT_EQ(system->IsPlaying(), twin->IsPlaying());
        EXPECT_EQ(system->GetTime(), twin->GetTime());
        system->Play();
        twin->Play();
    }
}

TEST_F(VisibilityTest, AWaitingParticleSystemSaysWhetherItIsAliveAsSteppingWould) {
    const char* fields = R"({ ParticleSystem: { AutoRandomSeed: false, Loop: false, Duration: 0.2, RateOverTime: 10,
        StartLifetime: [0.1, 0.4], Bursts: [{ Time: 0, Count: 2 }] }, ParticleSystemRenderer: {} })";
    const auto waiting = test::BuildObject(fields);
    const auto stepped = test::BuildObject(fields);
    waiting->GetTransform()->SetPosition({1000, 0, 0});
    DestroyImmediate(stepped->GetComponent<ParticleSystemRenderer>());
    const auto system = waiting->GetComponent<ParticleSystem>();
    const auto twin = stepped->GetComponent<ParticleSystem>();
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        ASSERT_EQ(system->IsAlive(false), twin->IsAlive(false)) << frame;
    }
    EXPECT_FALSE(system->IsAlive());
}

} // namespace
