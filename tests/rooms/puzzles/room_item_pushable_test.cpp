/*
 * Builds small push tracks from nodes, a pillar and a network, and checks how the pillar moves
 * along them, presses a button and gets its track pieces. Network places the items and sets them
 * up, after which the pillar holds the segments between neighbouring nodes. Most tests then move
 * the hero or the pillar by hand and step a frame, calling Push directly where a push is wanted.
 * The last one uses the game's own pillar and lets the hero's character controller do the pushing.
 */
#include "rooms/puzzles/room_item_pushable.h"

#include <cmath>
#include <vector>

#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"
#include "support/near.h"
#include "support/puzzle_room.h"

namespace {

using Rooms::RoomItemPushableNode;
using Rooms::RoomItemPushableNodeNetwork;
using Rooms::RoomItemPushablePillar;

class RoomItemPushableTest : public test::PuzzleRoomTest {
protected:
    /// A network over nodes at the ground points, with the pillar at `pillarAt`; `button` makes that node a button.
    /// With `shipped`, the pillar is the game's own template rather than a bare item.
    Ref<RoomItemPushableNodeNetwork> Network(const std::vector<Vector2>& points, Vector2 pillarAt, int button = -1,
                                             bool shipped = false) {
        const auto entry = New<RoomItemPushableNodeDataRef>();
        // A reference, so IDs run on when a test builds several networks. Two nodes take 9301 and
        // 9302, the pillar 9303 and the network 9304; the next network starts at 9305.
        int32_t& id = m_NextID;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 where{points[i].x, 0, points[i].y};
            // The default of -1 matches no index, so no node becomes a button.
            if (static_cast<int>(i) == button) {
                m_Button = Place<Rooms::RoomItemPushableNodeButton>(++id, where);
            } else {
                Place<RoomItemPushableNode>(++id, where);
            }
            // The order of the links is the order of the track: each node is joined to the one
            // before it.
            entry->m_LinkIDs.push_back(id);
        }
        if (shipped) {
            const auto object = test::InstantiateStarter("RoomItem_PushPillar");
            object->GetTransform()->SetPosition({pillarAt.x, 0, pillarAt.y});
            m_Pillar = object->GetComponent<RoomItemPushablePillar>();
            // The template brings its own pillar component, so the existing one is registered
            // instead of a new one being made.
            PlaceExisting(m_Pillar, ++id, New<Rooms::RoomItemDataRef>());
        } else {
            m_Pillar = Place<RoomItemPushablePillar>(++id, {pillarAt.x, 0, pillarAt.y});
        }
        // Read before the next increment, while id is still the pillar's in either branch.
        entry->m_PillarID = id;
        const auto network = Place<RoomItemPushableNodeNetwork>(++id, {}, entry);
        m_Pillar->OnRoomSetup();
        network->OnRoomSetup();
        return network;
    }
    /// Stands the hero at the point, facing along the direction, and lets her push for one frame.
    void PushFrom(Vector2 at, Vector3 facing) {
        MoveHero(at.x, at.y);
        Hero()->GetTransform()->SetRotation(engine::LookRotation(facing));
        // The frame is stepped before the push, so the pillar's position can be read right after
        // Push, with no further step.
        Step();
        m_Pillar->Push(*Hero(), {});
    }
    Vector3 PillarAt() const { return m_Pillar->GetTransform()->Position(); }

    Ref<RoomItemPushablePillar> m_Pillar;
    Ref<Rooms::RoomItemPushableNodeButton> m_Button;
    int32_t m_NextID = 9300;
};

TEST_F(RoomItemPushableTest, APushFromTheWestSlidesThePillarEastAtHalfSpeedAndStopsAtTheNode) {
    Network({{-2, 0}, {2, 0}}, {0, 0});
    const float speed = Hero()->Stats()->GetFloat(CoreUnitStat::MoveSpeed);
    ASSERT_GT(speed, 0);
    PushFrom({-1, 0}, {1, 0, 0});
    // One push moves the pillar by half the hero's speed times the frame time.
    EXPECT_NEAR(PillarAt().x, 0.5f * speed * engine::Time::DeltaTime(), 1e-4f);
    // The hero is put one unit behind the pillar again for every push; the limit of 600 ends the
    // loop should the pillar stall.
    for (int frame = 0; frame < 600 && PillarAt().x < 2; ++frame) PushFrom({PillarAt().x - 1, 0}, {1, 0, 0});
    EXPECT_NEAR(PillarAt().x, 2, 1e-4f) << "it stops at the east node";
    // One more push at the end of the track must not carry the pillar past the node.
    PushFrom({1, 0}, {1, 0, 0});
    EXPECT_NEAR(PillarAt().x, 2, 1e-4f);
}

TEST_F(RoomItemPushableTest, OnlyAPushWithinAbout45DegreesOfTheTrackMovesThePillar) {
    Network({{-2, 0}, {2, 0}}, {0, 0});
    struct Case {
        float degrees;
        bool moves;
    };
    for (const Case& test : {Case{50, false}, Case{44, true}}) {
        const float radians = test.degrees * 3.14159265f / 180;
        // Places the hero on a unit circle around the pillar: 50 degrees gives about (-0.64,
        // 0.77), 44 degrees about (-0.72, 0.69). She faces east both times, so it is her position
        // that decides, not her facing.
        const Vector2 from{-std::cos(radians), std::sin(radians)};
        const float before = PillarAt().x;
        // Shifted by the pillar's current x, so the angle holds even if an earlier case has moved
        // it.
        PushFrom(from + Vector2{before, 0}, {1, 0, 0});
        EXPECT_EQ(PillarAt().x > before + 1e-5f, test.moves) << test.degrees;
    }
}

TEST_F(RoomItemPushableTest, ACornerChoosesTheSegmentAlongThePushAndAMiddleNodeTheLaterOne) {
    Network({{0, 0}, {3, 0}, {3, 2}}, {3, 0});
    const auto& segments = m_Pillar->Segments();
    ASSERT_EQ(segments.size(), 2u);
    // Segment 0 runs from (0, 0) to (3, 0) and segment 1 from (3, 0) to (3, 2). Both pushes point
    // off the end of their segment, so it is the line that is matched, not the way along it.
    EXPECT_EQ(m_Pillar->ChooseSegment({1, 0, 0}), &segments[0]);
    EXPECT_EQ(m_Pillar->ChooseSegment({0, 0, -1}), &segments[1]);

    // Both segments run along x and meet at the pillar, so they fit the push equally well.
    Network({{0, 4}, {2, 4}, {4, 4}}, {2, 4});
    EXPECT_EQ(m_Pillar->ChooseSegment({-1, 0, 0}), &m_Pillar->Segments()[1]) << "a tie goes to the later segment";
}

TEST_F(RoomItemPushableTest, APillarKnockedOffItsTrackIsPutBackButADriftIsLeft) {
    Network({{-2, 0}, {2, 0}}, {0, 0});
    // The hero stands well away, so that only the correction can move the pillar.
    MoveHero(4, 4);
    // Off by 0.1, the pillar returns to z = 0 and keeps its x; off by 0.002, it stays exactly
    // where it was put.
    m_Pillar->GetTransform()->SetPosition({0.5f, 0, 0.1f});
    Step();
    EXPECT_THAT(PillarAt(), test::Near(Vector3{0.5f, 0, 0}));
    m_Pillar->GetTransform()->SetPosition({0.5f, 0, 0.002f});
    Step();
    EXPECT_EQ(PillarAt(), Vector3(0.5f, 0, 0.002f));
}

TEST_F(RoomItemPushableTest, AButtonIsOnWhileThePillarStandsOnIt) {
    Network({{-2, 0}, {2, 0}}, {0, 0}, 1);
    MoveHero(4, 4);
    struct Case {
        float x;
        bool on;
    };
    // The button is at x = 2. A pillar 0.15 away still counts as on it and one 0.25 away does not;
    // the last case shows that it switches off again.
    for (const Case& test : {Case{1.75f, false}, Case{1.85f, true}, Case{2, true}, Case{1.7f, false}}) {
        m_Pillar->GetTransform()->SetPosition({test.x, 0, 0});
        Step();
        EXPECT_EQ(m_Button->SwitchedOn(), test.on) << test.x;
    }
}

TEST_F(RoomItemPushableTest, TheTrackHasEndsCornersAndAStraightAtEachWholeUnit) {
    const auto skin = New<SORoomItemSkin>();
    skin->m_PushTrackEnd = engine::SceneObject::Create("End");
    skin->m_PushTrackCorner = engine::SceneObject::Create("Corner");
    skin->m_PushTrackStraight = engine::SceneObject::Create("Straight");
    const auto pieces = [](const RoomItemPushableNodeNetwork& network) {
        std::vector<std::string> laid;
        for (const auto& piece : network.TrackObjects()) {
            const Vector3 at = piece->GetTransform()->Position();
            const Vector3 facing = piece->GetTransform()->Forward();
            // The facing is rounded so that small rotation errors do not show up in the text.
            laid.push_back(
                Format("{0} {1},{2} {3},{4}", piece->Name(), at.x, at.z, std::round(facing.x), std::round(facing.z)));
        }
        return laid;
    };
    const auto network = Network({{0, 0}, {3, 0}, {3, 2}}, {0, 0});
    network->ChangeSkin(skin);
    // Ends face outwards. The leg of length 3 gets straights at 1 and 2, the leg of length 2 gets
    // one at 1, and the corner takes the place of a straight at the bend.
    EXPECT_EQ(pieces(*network), (std::vector<std::string>{"End 0,0 -1,0", "Straight 1,0 1,0", "Straight 2,0 1,0",
                                                          "Corner 3,0 0,-1", "Straight 3,1 0,1", "End 3,2 0,1"}));

    // The counts fit a length rounded half to even, less one: 2.5 becomes 2 and gives 1 straight,
    // 3.5 becomes 4 and gives 3. The two ends are added to that.
    for (const auto& [length, fillers] : {std::pair{2.5f, 1}, std::pair{3.5f, 3}}) {
        const auto straight = Network({{0, 6}, {length, 6}}, {0, 6});
        straight->ChangeSkin(skin);
        EXPECT_EQ(static_cast<int>(straight->TrackObjects().size()), 2 + fillers) << length;
        // Removed before the next length is laid from the same point.
        DestroyImmediate(straight->GetSceneObject());
    }
    const auto single = Network({{0, 8}}, {0, 8});
    single->ChangeSkin(skin);
    EXPECT_TRUE(single->TrackObjects().empty()) << "one node lays no track";
    EXPECT_TRUE(m_Pillar->Segments().empty());
}

// The hero leans into the pillar with her own controller, as the stick moves her, a little off its line: a round
// collider as narrow as the pillar's own controller let her slide around it and through its plinth, so the shipped
// pillar is as square as it looks.
TEST_F(RoomItemPushableTest, TheHeroWalkingIntoThePillarOffItsLinePushesItRoundTheBend) {
    Network({{0, -4}, {0, 0}, {3, 0}}, {0, -4}, -1, true);
    const auto controller = Hero()->GetSceneObject()->GetComponent<engine::CharacterController>();
    ASSERT_TRUE(controller);
    // Unlike PushFrom, this never calls Push: the hero is placed once and then moved by her
    // controller for 300 frames, so the pillar moves only through contact with her.
    const auto walk = [&](Vector2 from, Vector3 direction) {
        MoveHero(from.x, from.y);
        Hero()->GetTransform()->SetRotation(engine::LookRotation(direction));
        const float step = Hero()->Stats()->GetFloat(CoreUnitStat::MoveSpeed) * engine::Time::DeltaTime();
        for (int frame = 0; frame < 300; ++frame) {
            controller->Move(direction * step);
            Step();
        }
    };
    // Starts 1.5 south of the pillar and 0.2 to the side of its line.
    walk({0.2f, -5.5f}, {0, 0, 1});
    EXPECT_THAT(PillarAt(), test::Near(Vector3{0, 0, 0})) << "pushed north from the south, it stops at the bend";
    // From the west side of the bend, again 0.2 off the line, now along the second segment.
    walk({-1.5f, -0.2f}, {1, 0, 0});
    EXPECT_THAT(PillarAt(), test::Near(Vector3{3, 0, 0})) << "pushed east from the west, it reaches the end";
    EXPECT_LT(Hero()->GetTransform()->Position().x, 3) << "she stays behind it";
}

} // namespace
