/*
 * Builds navigation meshes for a small room and checks paths, agents and the build itself.
 * Obstacles and volumes are scene objects that the build picks up, so a test places them before it
 * calls Build. Agents are handed no mesh: they use the one made current, and go straight when
 * there is none. The build tests compare Detour's tile bytes, which catches differences that no
 * path would show.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>

#include <random>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"
#include "support/near.h"

using engine::NavMesh;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using test::Near;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Area masks hold one bit per area: Walkers has each bit but the flying one, Flyers has that bit
// alone.
constexpr int32_t Walkers = NavMesh::AllAreas & ~(1 << NavMesh::Flying);
constexpr int32_t Flyers = 1 << NavMesh::Flying;

/// A room 11 wide and 21 long around the origin.
class NavMeshTest : public EngineTest {
protected:
    // Without Carve the obstacle would not be asked to cut the mesh, and the tests that go round a
    // wall rely on that cut.
    static Ref<engine::NavMeshObstacle> Wall(Vector3 position, Vector3 size) {
        const auto object = engine::SceneObject::Create("Wall");
        object->GetTransform()->SetPosition(position);
        const auto obstacle = object->AddComponent<engine::NavMeshObstacle>();
        obstacle->Size = size;
        obstacle->Carve = true;
        return obstacle;
    }

    static void Chasm(Vector3 position, Vector3 size) {
        const auto object = engine::SceneObject::Create("Chasm");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::NavMeshModifierVolume>()->Size = size;
    }

    // The radius of 0.5 is behind many of the expected numbers: the mesh ends that far from walls
    // and from the room's edge.
    static Ref<NavMesh> Build() {
        const engine::NavMeshFloor floor{{0, 0, 0}, {11, 21}};
        const auto mesh = NavMesh::Build({.AgentRadius = 0.5f}, std::span(&floor, 1));
        EXPECT_TRUE(mesh);
        return mesh;
    }
};

TEST_F(NavMeshTest, FindsAPathAroundAWall) {
    Wall({-2, 0, 0}, {8, 2, 1});
    const auto mesh = Build();
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Corners.size(), 2u);
    EXPECT_THAT(path.Corners.front(), Near(Vector3(0, path.Corners.front().y, -5)));
    EXPECT_THAT(path.Corners.back(), Near(Vector3(0, path.Corners.back().y, 5)));
    // Past the wall's end at x = 2, and a radius further.
    bool passesEast = false;
    // The bounds leave room for the mesh's grid: the exact corners would be at x = 2.5 and z = 1
    // or -1, which is half the wall's depth plus the radius.
    for (const Vector3& corner : path.Corners) passesEast |= corner.x >= 2.4f && std::abs(corner.z) <= 1.1f;
    EXPECT_TRUE(passesEast);
    // The straight way is 10 long. Round (2.5, -1) and (2.5, 1) it is about 4.7 + 2 + 4.7 = 11.4.
    EXPECT_GT(path.Length(), 10.5f);
}

TEST_F(NavMeshTest, AnUnreachablePointGivesAPartialPathAndAnOffMeshStartNone) {
    Wall({0, 0, 0}, {11, 2, 1});
    const auto mesh = Build();
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathPartial);
    // The wall's near face is at z = -0.5, and a radius before it the mesh ends, at about -1: the
    // partial path leads up to there.
    EXPECT_LT(path.Corners.back().z, -0.9f);

    // A target far off the mesh still gives a partial path, while a start off the mesh, as below,
    // gives none and must clear the corners that this call left in the path.
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 50}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathPartial);

    EXPECT_FALSE(mesh->CalculatePath({40, 0, 0}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.Corners.empty());
}

TEST_F(NavMeshTest, OnlyFlyersCrossAFlyingArea) {
    Chasm({0, 0, 0}, {11, 2, 3});
    const auto mesh = Build();
    EXPECT_EQ(NavMesh::GetAreaFromName("flying"), NavMesh::Flying);
    EXPECT_EQ(NavMesh::GetAreaFromName("lava"), -1);

    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, Walkers, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, Flyers, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathComplete);
    // Start and end alone: the flyer's way over the chasm is one straight line.
    EXPECT_EQ(path.Corners.size(), 2u);

    engine::NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0.5f}, 3, Walkers, hit));
    // The chasm reaches to z = 1.5 and walkers keep a radius of 0.5 from it, so the nearest place
    // is near z = 2. From 0.5 that is 1.5 away, within the search distance of 3.
    EXPECT_NEAR(std::abs(hit.Position.z), 2.0f, 0.15f);
    EXPECT_EQ(hit.Mask, 1 << NavMesh::Walkable);
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0.5f}, 3, Flyers, hit));
    // A flyer may be over the chasm, so the sampled point is already on its mesh.
    EXPECT_NEAR(hit.Distance, 0, 1e-3);
}

TEST_F(NavMeshTest, AnAgentSteersAlongItsPathAsItsOwnerMovesIt) {
    Wall({-2, 0, 0}, {8, 2, 1});
    // Has to come before SetDestination, which plans on the current mesh.
    NavMesh::SetCurrent(Build());
    const auto object = engine::SceneObject::Create("Mob");
    object->GetTransform()->SetPosition({0, 0, -5});
    const auto agent = object->AddComponent<engine::NavMeshAgent>();
    agent->Speed = 2;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    const float start = agent->RemainingDistance();

    int frames = 0;
    for (; frames < 600 && agent->RemainingDistance() > 0.01f; ++frames) {
        const Vector3 velocity = agent->DesiredVelocity();
        EXPECT_NEAR(engine::Magnitude(velocity), 2, 1e-3);
        const Vector3 position = object->GetTransform()->Position();
        const Vector3 target = agent->SteeringTarget();
        const float left = engine::Distance(Vector2(position.x, position.z), Vector2(target.x, target.z));
        // The step is cut to what is left to the steering target, so the mob doesn't overshoot a
        // corner. A full step is 2 / 60 = 0.033; with 0.01 left it moves just 0.01.
        object->GetTransform()->SetPosition(position + engine::ClampMagnitude(velocity / 60.0f, left));
    }
    EXPECT_LT(frames, 600);
    // Frames turned back into distance: at speed 2, a way of 11.4 takes about 342 frames. A detour
    // or a stop on the way would make the two differ.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f * 2, start, 0.2f);
    EXPECT_EQ(agent->DesiredVelocity(), Vector3());

    // A stopped agent wants no velocity, even after it has been given a new destination.
    agent->SetIsStopped(true);
    agent->SetDestination({0, 0, -5});
    EXPECT_EQ(agent->DesiredVelocity(), Vector3());
}

/// An owner that passes on the distance it has just asked steers exactly as one that lets the agent measure again:
/// round a wall, past its corners and into the stopping distance at the end.
TEST_F(NavMeshTest, AnAgentSteeredWithTheDistanceItGaveGoesAsOneThatMeasuresAgain) {
    Wall({-2, 0, 0}, {8, 2, 1});
    NavMesh::SetCurrent(Build());
    std::vector<Ref<engine::NavMeshAgent>> agents;
    for (const char* name : {"Measures", "Passes"}) {
        const auto object = engine::SceneObject::Create(name);
        object->GetTransform()->SetPosition({0, 0, -5});
        agents.push_back(object->AddComponent<engine::NavMeshAgent>());
        agents.back()->Speed = 3;
        agents.back()->Acceleration = 20;
        agents.back()->StoppingDistance = 0.2f;
        ASSERT_TRUE(agents.back()->SetDestination({0, 0, 5}));
    }
    // Makes sure that the way has a bend; on a straight path the comparison would say little.
    ASSERT_GT(agents[0]->Path().Corners.size(), 2u);
    int frames = 0;
    for (; frames < 600 && agents[0]->RemainingDistance() > 0.2f; ++frames) {
        // Asked before the agent moves in this frame, so it is the distance that Steer would
        // measure for itself. One kept from the frame before would be too long.
        const float remaining = agents[1]->RemainingDistance();
        const Vector3 measured = agents[0]->Steer(1 / 60.0f);
        const Vector3 passed = agents[1]->Steer(1 / 60.0f, remaining);
        // Compared exactly, and fatal at the first difference: each velocity feeds the next
        // position, so later frames would differ for that reason alone.
        ASSERT_EQ(measured, passed) << "frame " << frames;
        for (const auto& [agent, velocity] : {std::pair{agents[0], measured}, std::pair{agents[1], passed}}) {
            const Ref<engine::Transform>& transform = agent->GetTransform();
            transform->SetPosition(transform->Position() + velocity / 60.0f);
        }
    }
    EXPECT_LT(frames, 600);
    EXPECT_EQ(agents[0]->GetTransform()->Position(), agents[1]->GetTransform()->Position());
    // Both now stand within the stopping distance of 0.2, so this last pair compares how they
    // brake there as well.
    EXPECT_EQ(agents[1]->Steer(1 / 60.0f, agents[1]->RemainingDistance()), agents[0]->Steer(1 / 60.0f));
}

TEST_F(NavMeshTest, AnAgentsVelocityGainsOnlyItsAccelerationAndItsFacingOnlyItsAngularSpeed) {
    const auto object = engine::SceneObject::Create("Mob");
    const auto agent = object->AddComponent<engine::NavMeshAgent>();
    agent->Speed = 4;
    agent->Acceleration = 10;
    agent->AngularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({0, 0, -20}));
    // From rest, a tenth of a second at 10 gives 1; four tenths give the full 4, and no more.
    EXPECT_THAT(agent->Steer(0.1f), Near(Vector3(0, 0, -1)));
    for (int i = 0; i < 4; ++i) agent->Steer(0.1f);
    EXPECT_THAT(agent->Velocity(), Near(Vector3(0, 0, -4)));

    // Facing +z, it turns about toward -z by 9 degrees each tenth: half way after a second, round after two.
    Quaternion facing = engine::LookRotation({0, 0, 1});
    facing = agent->TurnToward(facing, 0.1f);
    EXPECT_NEAR(engine::Angle(facing, engine::LookRotation({0, 0, 1})), 9, 0.01f);
    for (int i = 0; i < 9; ++i) facing = agent->TurnToward(facing, 0.1f);
    EXPECT_NEAR(engine::Angle(facing, engine::LookRotation({0, 0, 1})), 90, 0.01f);
    // With these, 21 turns of 9 degrees could reach 189. Ending on -z, at 180, shows that a turn
    // stops at its aim and doesn't swing past it.
    for (int i = 0; i < 11; ++i) facing = agent->TurnToward(facing, 0.1f);
    EXPECT_NEAR(engine::Angle(facing, engine::LookRotation({0, 0, -1})), 0, 0.01f);

    // Disabled, it stands; a still agent leaves the facing as it is.
    agent->SetEnabled(false);
    EXPECT_EQ(agent->Velocity(), Vector3());
    // With no velocity there is no direction to face, so the result must be the very same
    // rotation, not one merely close to it.
    EXPECT_EQ(agent->TurnToward(facing, 1), facing);
}

/// Each tile's data, as Detour holds it.
std::vector<std::vector<unsigned char>> TileData(const NavMesh& mesh) {
    std::vector<std::vector<unsigned char>> tiles;
    const dtNavMesh& detour = mesh.GetDetourMesh();
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
        // Detour leaves the header of an unused tile slot null, so those are skipped. The bytes
        // are copied because callers pass a mesh that lives no longer than the call's own
        // statement.
        if (tile && tile->header) tiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    return tiles;
}

TEST_F(NavMeshTest, AFloorSampledForAnEarlierBuildGivesTheMeshThatAFreshSampleGives) {
    const auto fresh = [] {
        // Another floor first, so that the room's is sampled anew.
        const engine::NavMeshFloor other{{0, 0, 0}, {9, 9}};
        EXPECT_TRUE(NavMesh::Build({.AgentRadius = 0.5f}, std::span(&other, 1)));
        return TileData(*Build());
    };
    const auto wall = Wall({-2, 0, 0}, {8, 2, 1});
    Chasm({0, 0, 6}, {11, 2, 3});
    const auto first = fresh();
    // Two tiles must be there, or the comparisons below could pass on two empty lists.
    ASSERT_EQ(first.size(), 2u);
    // The room was also the last floor built, so this build can take the earlier sample, and has
    // to give the same bytes.
    EXPECT_EQ(TileData(*Build()), first);
    // Other obstacles on the field that the last build sampled.
    wall->GetTransform()->SetPosition({2, 0, -3});
    Wall({-3, 0, 4}, {2, 2, 2});
    const auto moved = TileData(*Build());
    // Proves that the new obstacles reached the mesh; otherwise equality with the fresh build
    // could come from a stale result on both sides.
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved, fresh());
}

TEST_F(NavMeshTest, ErodingOnlyRoundWhatCarvesAPlainFloorGivesTheMeshOfRecastsWholeErosion) {
    // The fixed seed draws the same scenes on each run with a given standard library, so a failing
    // round can be repeated.
    std::mt19937 random(3);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const engine::NavMeshFloor floor{{0, 0, 0}, {11, 21}};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Turned walls and blocks, pillars, some over the floor's edge or overlapping, and now and then a chasm.
        std::vector<Ref<engine::SceneObject>> made;
        // From 6 blocks in the first round to 17 in the last, with each third one a capsule. The
        // centres reach 1 past the floor, whose half sizes are 5.5 and 10.5.
        for (int i = 0; i < 6 + round; ++i) {
            const auto object = engine::SceneObject::Create("Block");
            object->GetTransform()->SetPosition({uniform(-6.5f, 6.5f), 0, uniform(-11.5f, 11.5f)});
            object->GetTransform()->SetRotation(engine::AngleAxis(uniform(0, 360), engine::Axis::Up));
            const auto obstacle = object->AddComponent<engine::NavMeshObstacle>();
            obstacle->Carve = true;
            if (i % 3 == 2) {
                obstacle->Shape = engine::NavMeshObstacleShape::Capsule;
                obstacle->Radius = uniform(0.1f, 1.5f);
            } else {
                obstacle->Size = {uniform(0.05f, 4), 2, uniform(0.05f, 3)};
            }
            made.push_back(object);
        }
        // Rounds 1, 5 and 9 get a chasm, so carving is tried both with and without a second kind
        // of area.
        if (round % 4 == 1) {
            const auto chasm = engine::SceneObject::Create("Chasm");
            chasm->GetTransform()->SetPosition({uniform(-3, 3), 0, uniform(-8, 8)});
            chasm->AddComponent<engine::NavMeshModifierVolume>()->Size = {uniform(1, 11), 2, uniform(1, 4)};
            made.push_back(chasm);
        }
        for (const float radius : {0.3f, 0.5f, 0.25f}) {
            const auto carved = NavMesh::Build({.AgentRadius = radius}, std::span(&floor, 1));
            // The same scene built with the whole floor eroded is the reference, and the quicker
            // build must match it byte for byte.
            const auto whole = NavMesh::Build({.AgentRadius = radius, .ErodeWholeFloor = true}, std::span(&floor, 1));
            ASSERT_TRUE(carved && whole) << radius;
            EXPECT_EQ(TileData(*carved), TileData(*whole)) << radius;
        }
        // The next round's build would otherwise pick up these blocks as well.
        for (const auto& object : made) DestroyImmediate(object);
    }
}

TEST_F(NavMeshTest, WithoutAFloorTheBuildFailsAndAgentsGoStraight) {
    EXPECT_FALSE(NavMesh::BuildCurrent({}, {}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("units move straight")));
    const auto object = engine::SceneObject::Create("Mob");
    const auto agent = object->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
    // With no mesh the distance is that of the straight line: 3 across and 4 ahead give 5.
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 5);
    EXPECT_THAT(agent->SteeringTarget(), Near(Vector3(3, 0, 4)));
}

} // namespace
