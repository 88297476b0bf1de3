/*
 * Moves the hero onto and off levers, plates and zones and checks their switched state and the
 * number of puzzle attempts they report. Positions are set directly and followed by a single
 * frame, so each check sees the result of one move. Levers work before the room starts, while
 * plates and zones need StartRoom first. The later tests cover an item that combines several
 * switches and the selector that hands out zones wave by wave.
 */
#include "rooms/puzzles/room_item_switch.h"

#include <vector>

#include "analytics/model/analytics_message.h"
#include "combat/units/combat_unit.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "rooms/puzzles/room_item_switch_zone_selector.h"
#include "rooms/puzzles/room_item_switchable.h"
#include "support/content.h"
#include "support/puzzle_room.h"

namespace {

class RoomItemSwitchTest : public test::PuzzleRoomTest {
protected:
    void SetUp() override {
        PuzzleRoomTest::SetUp();
        AnalyticsMessage::RegisterAction(AnalyticsMessage::Type::PuzzleAttempted,
                                         [this](const NullMessageData&) { ++m_Attempts; });
    }
    /// Steps one frame with the hero's root at the point.
    void StandAt(float x, float z) {
        MoveHero(x, z);
        Step();
    }

    int m_Attempts = 0;
};

TEST_F(RoomItemSwitchTest, ALeverTogglesOnEachEntryIntoItsRadius) {
    const auto lever = Place<Rooms::RoomItemSwitchLever>(901, {3, 0, 3});
    const auto on = engine::SceneObject::Create("On");
    const auto off = engine::SceneObject::Create("Off");
    test::SetField(*lever, "m_OnLayer", on);
    test::SetField(*lever, "m_OffLayer", off);
    // The layers are assigned before the setup, which shows the one that matches the lever's off
    // state.
    lever->OnRoomSetup();
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());

    struct Case {
        float x;
        bool on;
        int attempts;
    };
    // A lever has no room-state gate: it works while the room waits at Pre.
    for (const Case& test : {Case{3.1f, true, 1}, Case{3.15f, true, 1}, Case{4, true, 1}, Case{3, false, 2}}) {
        StandAt(test.x, 3);
        EXPECT_EQ(lever->SwitchedOn(), test.on) << test.x;
        EXPECT_EQ(m_Attempts, test.attempts) << test.x;
    }
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(RoomItemSwitchTest, APlateCountsTheHerosExtentOnBothAxesAndOnlyFromActive) {
    const auto plate = Place<Rooms::RoomItemSwitchPressPlate>(901, {0, 0, 0});
    const auto steady = Place<RoomItemSwitchPressPlateNonReset>(902, {-4, 0, -4});
    const float extent = Hero()->GetExtents().x;
    StandAt(0, 0);
    EXPECT_FALSE(plate->SwitchedOn()) << "nothing is pressed before the room begins";
    StartRoom();

    struct Case {
        float dx;
        float dz;
        bool pressed;
    };
    for (const Case& test : {Case{0.5f, 0, true}, Case{0.5f, 0.5f, true}, Case{0.51f, 0, false}, Case{0, 0.51f, false},
                             Case{-0.5f, -0.5f, true}}) {
        // Adding the extent puts the hero's lower edge at the offset from the plate's centre. An
        // edge at 0.5 still presses and one at 0.51 does not, on either axis.
        StandAt(test.dx + extent, test.dz + extent);
        EXPECT_EQ(plate->SwitchedOn(), test.pressed) << test.dx << ", " << test.dz;
    }
    // The count fits one attempt per change, releases included: pressed, released, pressed makes
    // 3. Walking to the other plate then adds a release and a press, which makes 5.
    EXPECT_EQ(m_Attempts, 3);

    StandAt(-4, -4);
    // The hero leaves the steady plate as well, so its state no longer comes from her standing on
    // it.
    StandAt(3, 3);
    EXPECT_TRUE(steady->SwitchedOn()) << "a non-resetting plate stays on";
    EXPECT_FALSE(plate->SwitchedOn());
    EXPECT_EQ(m_Attempts, 5) << "one for each plate";
}

TEST_F(RoomItemSwitchTest, AZoneIsACircleOfItsLargerSideAndRoutesNoAttempt) {
    const auto zone = Place<Rooms::RoomItemSwitchPressZone>(9012, {0, 0, 0});
    // The larger side, 3, gives a radius of 1.5. The point (1.1, 1.1) is about 1.56 from the
    // centre and so outside, though a square of that size would hold it. At 1.51 the zone is off,
    // so the hero's extent does not count here.
    test::SetField(*zone, "m_Width", 2);
    test::SetField(*zone, "m_Length", 3);
    StandAt(1.5f, 0);
    EXPECT_FALSE(zone->SwitchedOn());
    StartRoom();
    struct Case {
        float x;
        float z;
        bool on;
    };
    for (const Case& test :
         {Case{1.5f, 0, true}, Case{0, -1.5f, true}, Case{1.1f, 1.1f, false}, Case{1.51f, 0, false}}) {
        StandAt(test.x, test.z);
        EXPECT_EQ(zone->SwitchedOn(), test.on) << test.x << ", " << test.z;
    }
    EXPECT_EQ(m_Attempts, 0);

    const auto art = engine::SceneObject::Create("ZoneArt");
    zone->AddArtGameObject(art);
    EXPECT_EQ(zone->ZoneID(), "9012");
    EXPECT_EQ(art->GetTransform()->LocalPosition(), Vector3(0));
}

TEST_F(RoomItemSwitchTest, ASwitchableFollowsAllItsSwitchesFromItsDefault) {
    const auto lever = Place<Rooms::RoomItemSwitchLever>(901, {3, 0, 3});
    const auto plate = Place<Rooms::RoomItemSwitchPressPlate>(902, {-3, 0, -3});
    StartRoom();
    // One entry switches the lever on, and it stays on while the hero walks elsewhere. From here
    // on the plate alone decides whether all switches are on.
    StandAt(3, 3);
    ASSERT_TRUE(lever->SwitchedOn());

    for (const bool byDefault : {false, true}) {
        const auto entry = New<RoomItemSwitchableDataRef>();
        entry->m_DefaultTriggerState = byDefault;
        entry->EditorSetTriggers({901, 8999, 902});
        // Each round uses IDs of its own, since the items of the first round are still placed.
        const auto item = Place<Rooms::RoomItemSwitchable>(byDefault ? 9011 : 9010, {}, entry);
        EXPECT_EQ(item->SwitchCount(), 2) << "an ID without an item is left out";
        StandAt(0, 0);
        // The state is the default until all switches are on, and its opposite then: a default of
        // true reads true with the plate off and false with both on.
        EXPECT_EQ(item->SwitchedOn(), byDefault) << "the plate is off";
        StandAt(-3, -3);
        EXPECT_EQ(item->SwitchedOn(), !byDefault) << "both are on";
        const auto alone =
            Place<Rooms::RoomItemSwitchable>(byDefault ? 9021 : 9020, {}, New<RoomItemSwitchableDataRef>());
        EXPECT_TRUE(alone->SwitchedOn()) << "no switches: the opposite of the default false";
    }
}

TEST(RoomItemSwitchZoneSelectorTest, AWaveDrawsTheZonesTheLastWaveLeftFirst) {
    using Zones = RoomItemSwitchZoneSelector::Zones;
    const auto zone = [](const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<Rooms::RoomItemSwitchPressZone>();
    };
    const Zones all{zone("Z1"), zone("Z2"), zone("Z3")};
    // The order must hold for whatever the random draw picks, hence several seeds.
    for (const int32_t seed : {1, 2, 3, 4, 5}) {
        engine::Random::InitState(seed);
        RoomItemSwitchZoneSelector selector(all);
        Zones first(2);
        ASSERT_TRUE(selector.TryGet(first[0]) && selector.TryGet(first[1]));
        // Two of the three zones go back while one was never drawn. If the first wave took Z2 and
        // Z3, the next draw must be Z1 and the one after it Z2 or Z3.
        selector.ReturnAll();
        Ref<Rooms::RoomItemSwitchPressZone> next;
        ASSERT_TRUE(selector.TryGet(next));
        EXPECT_EQ(std::ranges::count(first, next), 0) << "the zone left over comes first";
        ASSERT_TRUE(selector.TryGet(next));
        EXPECT_EQ(std::ranges::count(first, next), 1) << "then one of the first wave's";
        // Only the draws since ReturnAll count as occupied, not the four made in total.
        EXPECT_EQ(selector.Occupied().size(), 2u);
    }

    // With a single zone nothing is ever left over, so the same zone must come back each wave once
    // it has been returned.
    RoomItemSwitchZoneSelector single({all[0]});
    for (int wave = 0; wave < 3; ++wave) {
        Ref<Rooms::RoomItemSwitchPressZone> got;
        EXPECT_TRUE(single.TryGet(got));
        EXPECT_EQ(got, all[0]);
        EXPECT_FALSE(single.TryGet(got)) << "one zone a wave";
        single.ReturnAll();
    }
}

} // namespace
