// A small room in which a walker steered by the arrow keys slides along walls while a mob follows it over the
// navigation mesh, drawn with the outlines of the colliders and the mob's path.

#include "engine/gfx/camera.h"
#include "engine/gfx/debug_lines.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/physics_debug.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "support/physics_test.h"
#include "support/pixels.h"

using engine::Input;
using engine::Key;

namespace {

/// Walks where the arrow keys point.
struct KeyWalker : engine::Behaviour {
    void Update() override {
        // Opposite keys cancel to zero on their axis. The sum is normalized before Speed is
        // applied, so a diagonal walk covers no more ground per second than a straight one.
        const Vector3 direction(
            (Input::IsKeyHeld(Key::Right) ? 1.0f : 0.0f) - (Input::IsKeyHeld(Key::Left) ? 1.0f : 0.0f), 0,
            (Input::IsKeyHeld(Key::Up) ? 1.0f : 0.0f) - (Input::IsKeyHeld(Key::Down) ? 1.0f : 0.0f));
        GetSceneObject()->GetComponent<engine::CharacterController>()->Move(engine::Normalized(direction) * Speed *
                                                                            engine::Time::DeltaTime());
    }
    float Speed = 4;
};

/// Follows its target over the mesh.
struct Chaser : engine::Behaviour {
    // The agent only plans here: its desired velocity is handed to the CharacterController, which
    // does the moving and so keeps the mob colliding like the walker. The destination is set anew
    // each frame because the target keeps moving.
    void Update() override {
        const auto agent = GetSceneObject()->GetComponent<engine::NavMeshAgent>();
        agent->SetDestination(Target->Position());
        GetSceneObject()->GetComponent<engine::CharacterController>()->Move(agent->DesiredVelocity() *
                                                                            engine::Time::DeltaTime());
    }
    // Must be set before the first Update, which reads it without a check.
    Ref<engine::Transform> Target;
};

class SandboxTest : public PhysicsTest {
protected:
    SandboxTest() {
        engine::Screen::SetDisplaySize(540, 960);
        const auto camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->GetSceneObject()->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({0, 24, -9});
        camera->GetTransform()->SetEulerAngles({68, 0, 0});
        camera->BackgroundColor = Color(0.11f, 0.12f, 0.2f);
        // One unit thick and centred at y = -0.5, so its top lies at y = 0, the height of the
        // navigation floor and of the characters' start. It is no obstacle, since carving it would
        // cut away the ground itself.
        Block("Floor", {0, -0.5f, 0}, {11, 1, 21}, Color(0.35f, 0.38f, 0.45f), false);
        // Spans x from -5.5 to 1.5 and leaves a gap on the east side only. The next wall spans
        // -0.5 to 5.5 and leaves its gap on the west, so a route through both has to bend.
        Block("WestWall", {-2, 1, -3}, {7, 2, 0.6f}, Color(0.85f, 0.55f, 0.3f), true);
        Block("EastWall", {2.5f, 1, 4}, {6, 2, 0.6f}, Color(0.85f, 0.55f, 0.3f), true);
        Block("Pillar", {-2.5f, 1, 7}, {1.2f, 2, 1.2f}, Color(0.85f, 0.55f, 0.3f), true);
    }

    static void Block(std::string name, Vector3 position, Vector3 size, Color color, bool obstacle) {
        // The box is made at unit size and then scaled through its transform, so that one scale
        // sizes the collider and the cube mesh alike.
        const auto box = Box(std::move(name), position, {1, 1, 1});
        box->GetTransform()->SetLocalScale(size);
        const auto renderer = box->GetSceneObject()->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(engine::Mesh::Cube());
        renderer->GetMaterial()->Blend = engine::BlendMode::Opaque;
        renderer->GetMaterial()->SetColor(color);
        if (!obstacle) return;
        const auto carve = box->GetSceneObject()->AddComponent<engine::NavMeshObstacle>();
        carve->Carve = true;
    }
};

TEST_F(SandboxTest, AWalkerSlidesAroundWallsWhileAMobFollowsItsPath) {
    // Only the bare floor goes into the build. The walls and the pillar reach the mesh through
    // their carving obstacles, and the agent radius equals the radius given to both characters
    // below.
    const engine::NavMeshFloor floor{{0, 0, 0}, {11, 21}};
    ASSERT_TRUE(engine::NavMesh::BuildCurrent({.AgentRadius = 0.45f}, std::span(&floor, 1)));

    // Starts at x = -1, squarely in front of the west wall, while the mob starts beyond both
    // walls.
    const auto walker = Walker("Hero", {-1, 0, -8}, 0.45f);
    walker->GetSceneObject()->AddComponent<KeyWalker>();
    const auto mob = Walker("Mob", {4, 0, 9.5f}, 0.45f);
    mob->GetSceneObject()->AddComponent<engine::NavMeshAgent>()->Speed = 1.5f;
    mob->GetSceneObject()->AddComponent<Chaser>()->Target = walker->GetTransform();

    // Up into the west wall, where it stops...
    Input::InjectKey(Key::Up, true);
    // Two seconds at speed 4 would cover 8 units, but the wall stops the walker after about 4.25,
    // so it spends the rest pushing against it.
    StepFor(2);
    // The near face is at -3 - 0.3 = -3.3, and the walker's centre stays its radius and skin width
    // short of that.
    EXPECT_NEAR(PositionOf(walker).z, -3.3f - 0.45f - walker->SkinWidth(), 0.02f);
    EXPECT_NEAR(PositionOf(walker).x, -1, 1e-3);
    // ...then up and right, sliding along it and past its end.
    Input::InjectKey(Key::Right, true);
    // On the diagonal each axis gets 4 * 0.707 = 2.83 units per second, so 1.2 seconds carry x
    // from -1 to about 2.4. That clears the wall's end at 1.5 plus the radius, 1.95.
    StepFor(1.2f);
    Input::InjectKey(Key::Right, false);
    StepFor(0.6f);
    EXPECT_GT(PositionOf(walker).x, 1.5f + 0.45f);
    EXPECT_GT(PositionOf(walker).z, -3);
    Input::InjectKey(Key::Up, false);
    Step();

    const auto agent = mob->GetSceneObject()->GetComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent->PathStatus(), engine::NavMeshPathStatus::PathComplete);
    // Two corners would be a straight line from start to end; more of them show that the path
    // bends around something.
    EXPECT_GT(agent->Path().Corners.size(), 2u);
    EXPECT_LT(PositionOf(mob).z, 9);

    engine::DebugLines::SetVisible(true);
    engine::PhysicsDebug::DrawColliders(Color(0.3f, 1, 0.5f), Color(1, 1, 0));
    const auto& corners = agent->Path().Corners;
    // Starts at 1 to join each corner to the one before it. The lines are raised 0.05 above the
    // path, higher than the 0.02 of the mesh edges, so the two do not coincide with each other or
    // the floor.
    for (size_t i = 1; i < corners.size(); ++i)
        engine::DebugLines::Draw(corners[i - 1] + Vector3(0, 0.05f, 0), corners[i] + Vector3(0, 0.05f, 0),
                                 Color(1, 0.2f, 0.9f));
    std::vector<std::pair<Vector3, Vector3>> edges;
    // The call takes a mask of areas, so the area number is shifted into its bit.
    engine::NavMesh::Current()->GetEdges(1 << engine::NavMesh::Walkable, edges);
    for (const auto& [from, to] : edges)
        engine::DebugLines::Draw(from + Vector3(0, 0.02f, 0), to + Vector3(0, 0.02f, 0), Color(0.5f, 0.7f, 1, 0.5f));
    test::SaveScreenshot("physics_sandbox");
}

} // namespace
