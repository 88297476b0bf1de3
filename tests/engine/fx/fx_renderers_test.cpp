#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/fx/trail_renderer.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/pixels.h"

using namespace engine;
using test::HasPixel;
using testing::Not;

namespace {

/// Puts its object somewhere else in its late update, as a camera that follows or a unit pressed to the ground does.
class LateMover : public Behaviour {
    QUOR_TYPE(LateMover);

public:
    Vector3 To{0};

private:
    void LateUpdate() override { GetTransform()->SetPosition(To); }
};

/// Asks a system how long it certainly lives on in the update, before the system steps in it, as a hit does.
class EarlyAsker : public Behaviour {
    QUOR_TYPE(EarlyAsker);

public:
    Ref<ParticleSystem> System;
    double Until = -std::numeric_limits<double>::infinity();

private:
    void Update() override {
        if (System) Until = std::max(Until, System->CertainlyAliveUntil());
    }
};

class FxRenderersTest : public EngineTest {
protected:
    FxRenderersTest() {
        Screen::SetDisplaySize(200, 200);
        m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        m_Camera->GetTransform()->SetPosition({0, 0, -10});
        m_Camera->BackgroundColor = Color(0.1f, 0.12f, 0.2f);
    }

    /// Where a world point lands on the screen.
    Vector2 OnScreen(Vector3 point) const { return Vector2(m_Camera->WorldToScreenPoint(point)); }

    Ref<Camera> m_Camera;
};

TEST_F(FxRenderersTest, ATrailKeepsPointsAsItsObjectMovesAndDropsThemWithAge) {
    const auto trail = SceneObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->Time = 0.5f;
    trail->MinVertexDistance = 0.1f;
    for (int frame = 0; frame < 10; ++frame) {
        trail->GetTransform()->SetPosition({frame * 0.05f, 0, 0});
        Step();
    }
    // Half of the steps were shorter than the distance that makes a point.
    EXPECT_EQ(trail->PositionCount(), 5);
    EXPECT_EQ(trail->GetPosition(1), Vector3(0.1f, 0, 0));

    trail->SetEmitting(false);
    StepFor(0.25f);
    EXPECT_EQ(trail->PositionCount(), 5);
    StepFor(0.4f);
    EXPECT_EQ(trail->PositionCount(), 0);

    // Run out, it rested; emitting again, it keeps points again.
    trail->SetEmitting(true);
    Step(2);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(FxRenderersTest, ALineIsDrawnFacingTheCameraInItsColours) {
    const auto line = test::BuildObject(R"({ LineRenderer: {
        Positions: [[-3, -2, 0], [3, -2, 0]], WidthMultiplier: 0.5, ColorGradient: ["#ff0000", "#00ff00"] } })")
                          ->GetComponent<LineRenderer>();
    line->SetSharedMaterial(Material::Default());
    const Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(OnScreen({-2.8f, -2, 0}).x, OnScreen({-2.8f, -2, 0}).y, Color(0.97f, 0.03f, 0)));
    EXPECT_THAT(picture, HasPixel(OnScreen({2.8f, -2, 0}).x, OnScreen({2.8f, -2, 0}).y, Color(0.03f, 0.97f, 0)));
    EXPECT_THAT(picture, HasPixel(OnScreen({0, -1.5f, 0}).x, OnScreen({0, -1.5f, 0}).y, m_Camera->BackgroundColor));

    // Seen from the side, the ribbon turns to face the camera rather than showing its edge.
    m_Camera->GetTransform()->SetPosition({0, -2, -10});
    m_Camera->GetTransform()->SetRotation(Euler(0, -60, 0));
    m_Camera->GetTransform()->SetPosition(Vector3(0, -2, 0) - m_Camera->GetTransform()->Forward() * 10.0f);
    const Vector2 middle = OnScreen({0, -2, 0});
    EXPECT_THAT(Graphics::Capture(), Not(HasPixel(middle.x, middle.y, m_Camera->BackgroundColor)));
}

TEST_F(FxRenderersTest, ShowsABurstOfParticlesAndATrailBehindAMovingObject) {
    Screen::SetDisplaySize(480, 480);
    const auto burst = test::BuildObject(R"({ position: [-2, 1, 0], ParticleSystem: {
        Duration: 1, Loop: false, RateOverTime: 0, StartLifetime: 2, StartSpeed: [1, 3], StartSize: [0.15, 0.35],
        StartColor: { Mode: "TwoColors", ColorMin: "#ffd166", ColorMax: "#ef476f" }, ShapeAngle: 180,
        Bursts: [{ Time: 0, Count: 60 }], AutoRandomSeed: false, RandomSeed: 3 }, ParticleSystemRenderer: {} })");
    const auto mover = test::BuildObject(R"({ position: [-4, -2, 0], TrailRenderer: {
        Time: 1, MinVertexDistance: 0.05, WidthCurve: [[0, 0.6], [1, 0]], ColorGradient: ["#06d6a0", "#118ab200"] } })");
    for (const auto& renderer : {burst->GetComponent<Renderer>(), mover->GetComponent<Renderer>()}) {
        renderer->GetMaterial()->Blend = BlendMode::Alpha;
    }
    for (int frame = 0; frame < 30; ++frame) {
        mover->GetTransform()->SetPosition({-4 + frame * 0.2f, -2 + std::sin(frame * 0.3f), 0});
        Step();
    }
    ASSERT_EQ(burst->GetComponent<ParticleSystem>()->ParticleCount(), 60);
    test::SaveScreenshot("particle_burst_and_trail");

    const Bitmap picture = Graphics::Capture();
    const Vector2 head = OnScreen(mover->GetTransform()->Position() - Vector3(0.1f, 0, 0));
    EXPECT_THAT(picture, Not(HasPixel(head.x, head.y, m_Camera->BackgroundColor)));
    // Far from the burst and the trail the background shows.
    EXPECT_THAT(picture, HasPixel(470, 470, m_Camera->BackgroundColor));
    int coloured = 0;
    const Vector2 centre = OnScreen({-2, 1, 0});
    for (int dy = -60; dy <= 60; dy += 4) {
        for (int dx = -60; dx <= 60; dx += 4) {
            const Color32 pixel =
                picture.At(static_cast<int>(centre.x) + dx, picture.Height() - 1 - static_cast<int>(centre.y) - dy);
            coloured += pixel.r > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, 20);
}

/// The box around spheres of the given radii: the tightest box that holds every particle.
Bounds SphereUnion(const std::vector<std::pair<Vector3, float>>& spheres) {
    Vector3 low(std::numeric_limits<float>::infinity());
    Vector3 high(-std::numeric_limits<float>::infinity());
    for (const auto& [center, radius] : spheres) {
        low = glm::min(low, center - Vector3(radius));
        high = glm::max(high, center + Vector3(radius));
    }
    return Bounds::FromMinMax(low, high);
}

/// The bounds hold the tightest box, and pass it by no more than `slack` on any side.
void ExpectHoldsWithin(const Bounds& actual, const Bounds& tightest, Vector3 slack) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(actual.Min()[axis], tightest.Min()[axis] + 1e-4f) << "axis " << axis;
        EXPECT_GE(actual.Max()[axis], tightest.Max()[axis] - 1e-4f) << "axis " << axis;
        EXPECT_GE(actual.Min()[axis], tightest.Min()[axis] - slack[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(actual.Max()[axis], tightest.Max()[axis] + slack[axis] + 1e-4f) << "axis " << axis;
    }
}

TEST_F(FxRenderersTest, ParticleBoundsHoldEveryParticleInEitherSpace) {
    for (const char* space : {"Local", "World"}) {
        SCOPED_TRACE(space);
        const auto parent = SceneObject::Create("Parent");
        parent->GetTransform()->SetPositionAndRotation({1, 2, 3}, Euler(20, 70, 10));
        parent->GetTransform()->SetLocalScale(Vector3(1.5f));
        const auto object = test::BuildObject(Concat(R"({ ParticleSystem: { SimulationSpace: ")", space, R"(",
            RateOverTime: 40, StartLifetime: 3, StartSpeed: [1, 4], StartSize: [0.1, 0.6], ShapeAngle: 60,
            AutoRandomSeed: false, RandomSeed: 5 }, ParticleSystemRenderer: { SizeScale: 2 } })"));
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        Step(40);
        const auto system = object->GetComponent<ParticleSystem>();
        ASSERT_GT(system->ParticleCount(), 10);

        const Ref<Transform> transform = object->GetTransform();
        const bool local = system->SimulationSpace == ParticleSystemSimulationSpace::Local;
        std::vector<std::pair<Vector3, float>> spheres;
        float nearest = std::numeric_limits<float>::infinity();
        float farthest = 0;
        for (const Particle& particle : system->GetParticles()) {
            const Vector3 center = local ? transform->TransformPoint(particle.Position) : particle.Position;
            const float reach = particle.Size * 2 * (local ? transform->WorldScale().x : 1) * 0.71f;
            spheres.emplace_back(center, reach);
            nearest = std::min(nearest, reach);
            farthest = std::max(farthest, reach);
        }
        Bounds bounds;
        ASSERT_TRUE(object->GetComponent<Renderer>()->TryGetBounds(bounds));
        // Every particle is inside. In world space the box is the particles' own, widened by the largest reach; in
        // local space it is turned with the system, which may widen it by up to its own depth on each axis.
        const Bounds tightest = SphereUnion(spheres);
        ExpectHoldsWithin(bounds, tightest, local ? tightest.Size() : Vector3(farthest - nearest));

        system->Clear();
        EXPECT_FALSE(object->GetComponent<Renderer>()->TryGetBounds(bounds));
        parent->SetActive(false);
    }
}

// A system in local space keeps what its bounds take of its transform while the chain above it stands still: they
// are still the exact box of its particles carried by the transform's matrix, whatever moves above it, when and how.
TEST_F(FxRenderersTest, LocalParticleBoundsFollowEveryMoveOfTheTransformsAbove) {
    const auto root = SceneObject::Create("Root")->GetTransform();
    const auto other = SceneObject::Create("Other")->GetTransform();
    const auto parent = SceneObject::Create("Parent", root)->GetTransform();
    const auto object = test::BuildObject(R"({ ParticleSystem: { RateOverTime: 30, StartLifetime: 2,
        StartSpeed: [1, 3], StartSize: [0.2, 0.5], AutoRandomSeed: false, RandomSeed: 3 },
        ParticleSystemRenderer: { SizeScale: 1.5 } })");
    const Ref<Transform> transform = object->GetTransform();
    transform->SetParent(parent, false);
    transform->SetLocalPosition({0.5f, 0, 0});
    const auto system = object->GetComponent<ParticleSystem>();
    const auto renderer = object->GetComponent<Renderer>();
    const auto expected = [&] {
        Vector3 low(std::numeric_limits<float>::infinity()), high = -low;
        float size = 0;
        for (const Particle& particle : system->GetParticles()) {
            low = glm::min(low, particle.Position);
            high = glm::max(high, particle.Position);
            size = std::max(size, std::abs(particle.Size));
        }
        const Bounds box = TransformBounds(transform->LocalToWorld(), Bounds::FromMinMax(low, high));
        const Vector3 reach(std::abs(size * 1.5f * transform->WorldScale().x * 0.71f));
        return Bounds::FromMinMax(box.Min() - reach, box.Max() + reach);
    };
    // The same steps but for the rounding of the box's centre and extents.
    const auto check = [&] {
        Bounds bounds;
        ASSERT_TRUE(renderer->TryGetBounds(bounds));
        const Bounds exact = expected();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.Min()[axis], exact.Min()[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(bounds.Max()[axis], exact.Max()[axis], 1e-5f) << "axis " << axis;
        }
    };
    const std::function<void(int)> moves[] = {
        [&](int i) { root->SetLocalPosition({0.1f * static_cast<float>(i), 0, 0}); },
        [&](int i) { parent->SetLocalRotation(Euler(0, 10.0f * static_cast<float>(i), 5)); },
        [&](int i) { root->SetLocalScale(Vector3(1 + 0.25f * static_cast<float>(i % 3))); },
        [&](int i) { other->SetLocalPosition({0, static_cast<float>(i), 0}); },
        [&](int i) { parent->SetParent(i % 2 ? other : root, false); },
        [&](int) {},
    };
    Step(10);
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        moves[static_cast<size_t>(frame) % std::size(moves)](frame);
        Step();
        ASSERT_GT(system->ParticleCount(), 0);
        check();
        // And after a move since the last visibility test.
        moves[static_cast<size_t>(frame * 5 + 1) % std::size(moves)](frame + 7);
        check();
    }
}

TEST_F(FxRenderersTest, TrailBoundsFollowItsWidthAlongItsAge) {
    const auto mover = test::BuildObject(R"({ TrailRenderer: { Time: 1, MinVertexDistance: 0.05,
        WidthCurve: [[0, 0.6], [1, 0.2]], WidthMultiplier: 2, ColorGradient: ["#06d6a0", "#118ab200"] } })");
    const auto trail = mover->GetComponent<TrailRenderer>();
    for (int frame = 0; frame < 20; ++frame) {
        mover->GetTransform()->SetPosition({frame * 0.2f, std::sin(frame * 0.3f) * 2, frame * 0.05f});
        Step();
    }
    ASSERT_GT(trail->PositionCount(), 5);
    // The newest point is the oldest one's age away from the present, so the widths run from 0.4 up to 1.2.
    Bounds bounds;
    ASSERT_TRUE(trail->TryGetBounds(bounds));
    const Vector3 head = mover->GetTransform()->Position();
    EXPECT_GE(bounds.Max().x, head.x + 0.2f - 1e-4f);
    EXPECT_LE(bounds.Min().x, trail->GetPosition(0).x - 0.2f + 1e-4f);
    EXPECT_LE(bounds.Max().x, head.x + 0.6f + 1e-4f);
    // A new width curve, or a key added to it, widens the bounds at once.
    trail->WidthCurve = Curve::Constant(0, 1, 1);
    ASSERT_TRUE(trail->TryGetBounds(bounds));
    EXPECT_NEAR(bounds.Max().x, head.x + 1.0f, 1e-4f);
    trail->WidthCurve.AddKey({0.5f, 2});
    ASSERT_TRUE(trail->TryGetBounds(bounds));
    EXPECT_GT(bounds.Max().x, head.x + 1.5f);
}

TEST_F(FxRenderersTest, TrailBoundsHoldItsWidestAndShrinkAsPointsRunOut) {
    // A width that bulges between its keys, widest a third of the way along its age.
    const auto mover = test::BuildObject(R"({ TrailRenderer: { Time: 0.5, MinVertexDistance: 0.05,
        WidthCurve: [[0, 0.2, 0, 2], [1, 0.2, 0, 0]] } })");
    const auto trail = mover->GetComponent<TrailRenderer>();
    float widest = 0;
    for (int i = 0; i <= 3000; ++i) widest = std::max(widest, trail->WidthCurve.Evaluate(i / 3000.0f));
    ASSERT_GT(widest, 0.45f);
    const auto expectAround = [&](float low, float high) {
        Bounds bounds;
        ASSERT_TRUE(trail->TryGetBounds(bounds));
        EXPECT_NEAR(bounds.Min().x, low - widest / 2, 1e-3f);
        EXPECT_NEAR(bounds.Max().x, high + widest / 2, 1e-3f);
        EXPECT_NEAR(bounds.Max().y, widest / 2, 1e-3f);
    };
    for (int frame = 0; frame < 20; ++frame) {
        mover->GetTransform()->SetPosition({frame * 0.1f, 0, 0});
        Step();
    }
    expectAround(trail->GetPosition(0).x, 1.9f);
    // Stopped, it drops its oldest points from the back of the box, and the head stays where it is.
    const float oldest = trail->GetPosition(0).x;
    StepFor(0.2f);
    ASSERT_GT(trail->GetPosition(0).x, oldest);
    expectAround(trail->GetPosition(0).x, 1.9f);
    // Turned back, the ribbon's far end still bounds it until its points run out there.
    for (int frame = 0; frame < 40; ++frame) {
        mover->GetTransform()->SetPosition({1.9f - frame * 0.1f, 0, 0});
        Step();
        Bounds bounds;
        ASSERT_TRUE(trail->TryGetBounds(bounds));
        float low = mover->GetTransform()->Position().x;
        float high = low;
        for (int i = 0; i < trail->PositionCount(); ++i) {
            low = std::min(low, trail->GetPosition(i).x);
            high = std::max(high, trail->GetPosition(i).x);
        }
        EXPECT_NEAR(bounds.Min().x, low - widest / 2, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(bounds.Max().x, high + widest / 2, 1e-3f) << "frame " << frame;
    }
}

TEST_F(FxRenderersTest, ATrailKeepsItsNewestPointsInOrderAndTheirExactBoxAsTheyComeAndGo) {
    // A zigzag that turns back now and then, so that the box's edges are made by old and new points in turn; a pause
    // in which the points run out and the ring starts again where it stood; then points that last longer, so that the
    // ring grows while its oldest point is anywhere in it.
    const auto trail = SceneObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->Time = 0.29f;
    trail->MinVertexDistance = 0.05f;
    trail->WidthCurve = Curve::Constant(0, 1, 0);
    // A move elsewhere lets the box that the late update kept go: the bounds are then worked out from the points.
    const auto elsewhere = SceneObject::Create("Elsewhere");
    std::vector<std::pair<Vector3, int>> kept;
    for (int frame = 0; frame < 220; ++frame) {
        const bool paused = frame >= 90 && frame < 120;
        if (frame == 150) trail->Time = 0.79f;
        const float x = static_cast<float>((frame / 25) % 2 == 0 ? frame % 25 : 25 - frame % 25) * 0.1f;
        const Vector3 at(x, (frame % 2) * 0.3f + frame * 0.01f, std::sin(frame * 0.7f));
        if (!paused) trail->GetTransform()->SetPosition(at);
        trail->SetEmitting(!paused);
        Step();
        // A point lasts 17 frames of 1/60 s, and runs out in its 18th; later 47, and runs out in its 48th.
        const int lasts = frame < 150 ? 18 : 48;
        std::erase_if(kept, [&](const auto& point) { return frame - point.second >= lasts; });
        if (!paused) kept.emplace_back(at, frame);
        SCOPED_TRACE(Format("frame {0}", frame));
        ASSERT_EQ(trail->PositionCount(), CountOf(kept));
        if (kept.empty()) continue;
        Vector3 low = kept.front().first;
        Vector3 high = low;
        for (int i = 0; i < CountOf(kept); ++i) {
            EXPECT_EQ(trail->GetPosition(i), kept[static_cast<size_t>(i)].first);
            low = glm::min(low, kept[static_cast<size_t>(i)].first);
            high = glm::max(high, kept[static_cast<size_t>(i)].first);
        }
        if (!paused) {
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        Bounds bounds;
        ASSERT_TRUE(trail->TryGetBounds(bounds));
        EXPECT_NEAR(glm::distance(bounds.Min(), low), 0, 1e-5f);
        EXPECT_NEAR(glm::distance(bounds.Max(), high), 0, 1e-5f);
        elsewhere->GetTransform()->SetPosition({static_cast<float>(frame), 0, 0});
        Bounds fromPoints;
        ASSERT_TRUE(trail->TryGetBounds(fromPoints));
        EXPECT_EQ(fromPoints.Center, bounds.Center);
        EXPECT_EQ(fromPoints.Extents, bounds.Extents);
    }
    EXPECT_THROW(trail->GetPosition(trail->PositionCount()), OutOfRangeException);
}

TEST_F(FxRenderersTest, ATrailBehindAMovingParentKeepsItsExactWorldPlaceAndBoundsAMoveSinceItsLateUpdate) {
    // As a shot's trail: behind a turned, scaled shot under a root away from the origin, all moving.
    const auto root = SceneObject::Create("Root");
    root->GetTransform()->SetPosition({1, 2, 3});
    const auto shot = SceneObject::Create("Shot", root->GetTransform());
    shot->GetTransform()->SetLocalScale({1, 2, 1});
    const auto trail = SceneObject::Create("Trail", shot->GetTransform())->AddComponent<TrailRenderer>();
    trail->GetTransform()->SetLocalPosition({0, 0, -0.31f});
    trail->Time = 1;
    trail->MinVertexDistance = 0.01f;
    trail->WidthCurve = Curve::Constant(0, 1, 0);
    for (int frame = 0; frame < 12; ++frame) {
        shot->GetTransform()->SetLocalPosition({frame * 0.3f, 0.1f, frame * 0.2f});
        shot->GetTransform()->SetLocalRotation(Euler(0, frame * 7.0f, 0));
        if (frame == 6) root->GetTransform()->SetLocalRotation(Euler(0, 30, 0));
        Step();
        ASSERT_EQ(trail->PositionCount(), frame + 1);
        EXPECT_EQ(trail->GetPosition(frame), trail->GetTransform()->Position()) << "frame " << frame;
    }
    // Moved again after the late update, the head is where the object stands now.
    shot->GetTransform()->SetLocalPosition({10, 0, 0});
    Bounds bounds;
    ASSERT_TRUE(trail->TryGetBounds(bounds));
    EXPECT_NEAR(bounds.Max().x, trail->GetTransform()->Position().x, 1e-5f);
    root->GetTransform()->SetPosition({-20, 2, 3});
    ASSERT_TRUE(trail->TryGetBounds(bounds));
    EXPECT_NEAR(bounds.Min().x, trail->GetTransform()->Position().x, 1e-5f);
}

TEST_F(FxRenderersTest, ATrailsBoundsFollowWhatChangesBetweenItsLateUpdateAndTheVisibilityTest) {
    // The last step is shorter than the distance that makes a point, so the head lies beyond the newest point.
    const auto trail = SceneObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->Time = 1;
    trail->MinVertexDistance = 0.3f;
    trail->WidthCurve = Curve::Constant(0, 1, 0.5f);
    for (int frame = 0; frame <= 5; ++frame) {
        trail->GetTransform()->SetPosition({frame < 5 ? frame * 0.5f : 2.2f, 0, 0});
        Step();
    }
    ASSERT_EQ(trail->GetPosition(trail->PositionCount() - 1).x, 2.0f);
    const auto expectSpan = [&](float low, float high, float halfWidth) {
        Bounds bounds;
        ASSERT_TRUE(trail->TryGetBounds(bounds));
        EXPECT_NEAR(bounds.Min().x, low - halfWidth, 1e-4f);
        EXPECT_NEAR(bounds.Max().x, high + halfWidth, 1e-4f);
    };
    expectSpan(0, 2.2f, 0.25f);
    trail->WidthMultiplier = 4;
    expectSpan(0, 2.2f, 1);
    trail->WidthCurve.AddKey({0.5f, 1});
    expectSpan(0, 2.2f, 2);
    // Stopped, the ribbon ends at its newest point; moved, it emits up to where its object stands now.
    trail->SetEmitting(false);
    expectSpan(0, 2, 2);
    trail->SetEmitting(true);
    trail->GetTransform()->SetPosition({-1, 0, 0});
    expectSpan(-1, 2, 2);
    Step();
    expectSpan(-1, 2, 2);
    trail->Clear();
    Bounds bounds;
    EXPECT_FALSE(trail->TryGetBounds(bounds));
    Step();
    expectSpan(-1, -1, 2);
}

TEST_F(FxRenderersTest, TrailsTakeTheirPointsWhereTheLateUpdatesLeftThemAsTheyStopAndGo) {
    // Each object is moved by a late update that comes after its trail's in the order of enabling.
    std::vector<Ref<TrailRenderer>> trails;
    std::vector<Ref<LateMover>> movers;
    for (int i = 0; i < 3; ++i) {
        const auto object = SceneObject::Create(Format("Trail{0}", i));
        trails.push_back(object->AddComponent<TrailRenderer>());
        trails.back()->Time = 0.1f;
        trails.back()->MinVertexDistance = 0.01f;
        movers.push_back(object->AddComponent<LateMover>());
    }
    int frame = 0;
    const auto step = [&](std::string_view when) {
        SCOPED_TRACE(Format("{0}, frame {1}", when, frame));
        for (int i = 0; i < CountOf(movers); ++i) movers[i]->To = Vector3(frame * 0.1f, i, 0);
        Step();
        ++frame;
        for (int i = 0; i < CountOf(trails); ++i) {
            if (!trails[i]->IsEmitting()) continue;
            ASSERT_GT(trails[i]->PositionCount(), 0) << "trail " << i;
            EXPECT_EQ(trails[i]->GetPosition(trails[i]->PositionCount() - 1), movers[i]->To) << "trail " << i;
        }
    };
    for (int i = 0; i < 4; ++i) step("all emitting");
    // The first runs out and rests while the others go on, each frame.
    trails[0]->SetEmitting(false);
    for (int i = 0; i < 12; ++i) step("the first stopped");
    EXPECT_EQ(trails[0]->PositionCount(), 0);
    trails[0]->SetEmitting(true);
    step("the first again");
    EXPECT_EQ(trails[0]->PositionCount(), 1);

    // A trail made after one is gone, perhaps where it was, starts with none of its points.
    const auto gone = trails[1]->GetSceneObject();
    trails.erase(trails.begin() + 1);
    movers.erase(movers.begin() + 1);
    DestroyImmediate(gone);
    FrameLoop::RequestRelease();
    const auto fresh = SceneObject::Create("Fresh")->AddComponent<TrailRenderer>();
    EXPECT_EQ(fresh->PositionCount(), 0);
    Bounds bounds;
    EXPECT_FALSE(fresh->TryGetBounds(bounds));
    fresh->Time = 0.1f;
    fresh->MinVertexDistance = 0.01f;
    trails.push_back(fresh);
    movers.push_back(fresh->GetSceneObject()->AddComponent<LateMover>());
    for (int i = 0; i < 3; ++i) step("one gone, one new");
    EXPECT_EQ(fresh->PositionCount(), 3);
}

// The bounds widen by the largest size among the particles there are: when the largest runs out, by the next one's.
TEST_F(FxRenderersTest, ParticleBoundsWidenByTheLargestLivingParticleAsTheLargestRunOut) {
    const auto object = test::BuildObject(R"({ ParticleSystem: { SimulationSpace: "World", RateOverTime: 25,
        StartLifetime: [0.2, 1.2], StartSpeed: [0.5, 2], StartSize: [0.1, 0.9], Bursts: [{ Time: 0, Count: 4 }],
        AutoRandomSeed: false, RandomSeed: 4 }, ParticleSystemRenderer: { SizeScale: 1.5 } })");
    const auto renderer = object->GetComponent<Renderer>();
    const auto system = object->GetComponent<ParticleSystem>();
    int shrinks = 0;
    float before = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        Vector3 low(std::numeric_limits<float>::infinity());
        Vector3 high = -low;
        float largest = 0;
        for (const Particle& particle : system->GetParticles()) {
            low = glm::min(low, particle.Position);
            high = glm::max(high, particle.Position);
            largest = std::max(largest, std::abs(particle.Size));
        }
        Bounds bounds;
        ASSERT_EQ(renderer->TryGetBounds(bounds), system->ParticleCount() > 0);
        if (system->ParticleCount() == 0) continue;
        const float reach = largest * 1.5f * 0.71f;
        ExpectHoldsWithin(bounds, Bounds::FromMinMax(low - Vector3(reach), high + Vector3(reach)), Vector3(0));
        if (largest < before) ++shrinks;
        before = largest;
    }
    EXPECT_GE(shrinks, 3);
}

/// A size that is not a number counts for none, from the frame of its birth on: the bounds are the particles' centres.
TEST_F(FxRenderersTest, ParticlesWhoseSizeIsNoNumberWidenTheBoundsByNothing) {
    const auto object = test::BuildObject(R"({ ParticleSystem: { RateOverTime: 0, StartSpeed: 0, StartLifetime: 0.2,
        Bursts: [{ Time: 0, Count: 3 }], PlayOnAwake: false }, ParticleSystemRenderer: {} })");
    object->GetTransform()->SetPosition(Vector3(2, 0, 1));
    const auto renderer = object->GetComponent<Renderer>();
    const auto system = object->GetComponent<ParticleSystem>();
    system->StartSize = std::numeric_limits<float>::quiet_NaN();
    system->Play();
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        Bounds bounds;
        ASSERT_TRUE(renderer->TryGetBounds(bounds));
        EXPECT_EQ(bounds.Center, Vector3(2, 0, 1));
        EXPECT_EQ(bounds.Size(), Vector3(0));
    }
}

TEST_F(FxRenderersTest, ParticleBoundsExistExactlyWhileTheSystemHasParticles) {
    const auto object = test::BuildObject(R"({ ParticleSystem: { Duration: 0.5, Loop: false, RateOverTime: 20,
        StartLifetime: [0.1, 0.4], Bursts: [{ Time: 0, Count: 3 }], AutoRandomSeed: false, RandomSeed: 2 },
        ParticleSystemRenderer: {} })");
    const auto renderer = object->GetComponent<Renderer>();
    Ref<ParticleSystem> system = object->GetComponent<ParticleSystem>();
    Bounds bounds;
    const auto expectInStep = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(renderer->TryGetBounds(bounds), system->ParticleCount() > 0);
    };
    expectInStep("the start");
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        expectInStep("a frame");
    }
    system->Play();
    Step(5);
    expectInStep("playing again");
    system->Clear();
    expectInStep("clearing");
    system->Simulate(0.2f);
    expectInStep("simulating");
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    expectInStep("stopping with clear");
    system->Play();
    Step(3);
    object->SetActive(false);
    object->SetActive(true);
    expectInStep("deactivating");

    // A system that takes the place of a destroyed one is found.
    DestroyImmediate(system);
    system = object->AddComponent<ParticleSystem>();
    system->Simulate(0.3f);
    ASSERT_GT(system->ParticleCount(), 0);
    expectInStep("a new system");
    Step(400);
    expectInStep("frames later");
}

/// What a system says of how long it certainly lives on is never late, whether it steps or waits off screen, and is
/// late enough that it need be asked again only near its end.
TEST_F(FxRenderersTest, ASystemLivesAtLeastAsLongAsItSaysItCertainlyWill) {
    struct Case {
        const char* Fields;
        /// How many frames it may be found alive when it was not certain of it, as a pool that asks then would.
        int Uncertain;
    };
    const Case cases[] = {
        {"Loop: false, Duration: 1, RateOverTime: 0, StartLifetime: 0.3, Bursts: [{ Time: 0, Count: 4 }]", 2},
        {"Loop: false, Duration: 0.5, RateOverTime: 20, StartLifetime: [0.1, 0.4]", 3},
        {"Loop: false, Duration: 0.4, StartDelay: 0.2, SimulationSpeed: 2, RateOverTime: 0, StartLifetime: 0.5, "
         "Bursts: [{ Time: 0.3, Count: 2 }]",
         4},
        {"Loop: false, Duration: 0.2, RateOverTime: 0, StartLifetime: 0.6, SimulationSpace: \"World\", "
         "Bursts: [{ Time: 0.1, Count: 3 }]",
         3},
        {"Loop: true, Duration: 0.3, RateOverTime: 5, StartLifetime: 0.2", 1},
        {"Loop: false, Duration: 0.3, UseUnscaledTime: true, RateOverTime: 10, StartLifetime: 0.2", 120},
    };
    // Uneven frames, as a phone's are.
    const float frames[] = {1.0f / 60, 1.0f / 30, 1.0f / 90, 1.0f / 45};
    for (const Case& each : cases) {
        for (const bool seen : {true, false}) {
            SCOPED_TRACE(Concat(each.Fields, seen ? ", seen" : ", off screen"));
            const auto asker = SceneObject::Create("Asker")->AddComponent<EarlyAsker>();
            const auto object = test::BuildObject(Concat("{ ParticleSystem: { AutoRandomSeed: false, RandomSeed: 3, ",
                                                         each.Fields, " }, ParticleSystemRenderer: {} }"));
            object->GetTransform()->SetPosition(seen ? Vector3(0) : Vector3(0, 0, -40));
            const auto system = object->GetComponent<ParticleSystem>();
            asker->System = system;
            double certain = -std::numeric_limits<double>::infinity();
            int uncertain = 0;
            int aliveFrames = 0;
            for (int frame = 0; frame < 120; ++frame) {
                Step(1, frames[frame % std::size(frames)]);
                // What it says is read first: it reads without waking a waiting system, as asking may.
                const double until = system->CertainlyAliveUntil();
                const bool within = Time::Elapsed() < certain;
                const bool alive = system->IsAlive(false);
                if (within) EXPECT_TRUE(alive) << "frame " << frame;
                if (alive) ++aliveFrames;
                if (alive && !within) ++uncertain;
                certain = std::max({certain, until, asker->Until});
            }
            EXPECT_GT(aliveFrames, 10);
            EXPECT_LE(uncertain, each.Uncertain);
            object->SetActive(false);
            asker->GetSceneObject()->SetActive(false);
        }
    }
}

} // namespace

QUOR_REGISTER(LateMover) {}
QUOR_REGISTER(EarlyAsker) {}
