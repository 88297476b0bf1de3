/*
 * Checks how random room entries settle on an item and what the builder then makes of the result.
 * The fixture makes templates, weighted lists and layout entries in code, while the choices
 * themselves live in one shared director, keyed by entry ID and group. A test that reuses an ID or
 * a group has to clear that record or build a new room before it asks again. The first tests call
 * the draw, the position key and the spawn blocker directly; the last two go through a whole room
 * build and read the choice back by ID.
 */
#include "rooms/random/room_random_item_director.h"

#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/items/room_item.h"
#include "rooms/puzzles/room_item_tile.h"
#include "rooms/random/room_item_spawn_blocker.h"
#include "rooms/spawners/room_item_spawner_random_item.h"
#include "run/seed_director.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/test_room.h"

namespace {

using Rooms::RoomRandomItemDirector;
using testing::ElementsAre;

class RoomRandomItemTest : public EngineTest {
protected:
    // The kind becomes the only key of the template text, so Prefab("RoomItemFloor", "A") builds
    // "{ RoomItemFloor: {} }" and hands back its RoomItem component rather than the object.
    static Ref<Rooms::RoomItem> Prefab(std::string_view kind, std::string_view name) {
        return test::BuildTemplate(Concat("{ ", kind, ": {} }"), name)->GetComponent<Rooms::RoomItem>();
    }

    // The name follows from the ID, so entry 6 is called "z6". Without a prefab the entry has only
    // a pose, which is enough for the position key test.
    static Ref<Rooms::RoomItemDataRef> Entry(int32_t id, Vector3 position,
                                             const Ref<Rooms::RoomItem>& prefab = nullptr) {
        const auto entry = New<Rooms::RoomItemDataRef>();
        entry->SetID(id);
        entry->name = Concat("z", id);
        entry->SetPose(position, Quaternion{1, 0, 0, 0});
        entry->SetPrefab(prefab);
        return entry;
    }

    /// A random entry over a list of one item for each template, each with a prepared entry.
    static Ref<Rooms::RoomItemSpawnerRandomItemDataRef> Random(int32_t id, int32_t group, Vector3 position,
                                                               const std::vector<Ref<Rooms::RoomItem>>& prefabs,
                                                               int prepared = -1) {
        const auto entry = New<Rooms::RoomItemSpawnerRandomItemDataRef>();
        entry->SetID(id);
        entry->name = Concat("zRandom", id);
        entry->SetPose(position, Quaternion{1, 0, 0, 0});
        entry->Group = group;
        entry->RoomRandomItemSO = New<RoomRandomItemSO>();
        // Each template weighs 1, so all of them are equally likely.
        for (const auto& prefab : prefabs) entry->RoomRandomItemSO->RandomItems.push_back({1, prefab});
        // A negative count prepares one entry for each template. A smaller count leaves the later
        // indices without one: three templates with prepared = 1 can still draw index 2, but only
        // index 0 has an entry. The prepared entries carry ID 0, so an item that shows the random
        // entry's ID did not get it from them.
        for (int index = 0; index < (prepared < 0 ? CountOf(prefabs) : prepared); ++index)
            entry->PossiblesDataRefDic.push_back(Entry(0, position));
        return entry;
    }

    // The items have no template, so these lists suit only checks that look at the index.
    static std::vector<WheightedRoomItem> Weights(std::initializer_list<float> weights) {
        std::vector<WheightedRoomItem> items;
        for (const float weight : weights) items.push_back({weight, nullptr});
        return items;
    }

    // The leading colons are needed: inside this fixture the plain name Director means this method
    // and hides the service class. Tests of this fixture that want another service have to write
    // ::Director too.
    RoomRandomItemDirector& Director() { return *::Director::GetOrCreate<RoomRandomItemDirector>(); }
};

TEST_F(RoomRandomItemTest, TheRunningSumOfWeightsPicks) {
    struct Case {
        std::vector<WheightedRoomItem> items;
        float roll;
        int32_t picked;
    };
    // The pick is the first item whose running sum reaches the roll, and negative weights are left
    // out of the sum. For {2, -1, 2} the sum is 2 after index 0 and 4 after index 2: roll 2 still
    // picks 0, while 2.5 and 4 pick 2. Had the -1 counted, the sum would end at 3 and roll 4 would
    // find nothing. A zero weight is picked only by a roll of exactly 0, and a list with no usable
    // weight gives -1.
    const Case cases[] = {
        {Weights({2, -1, 2}), 2, 0}, {Weights({2, -1, 2}), 2.5f, 2}, {Weights({2, -1, 2}), 4, 2},
        {Weights({0, 1}), 0, 0},     {Weights({0, 1}), 0.5f, 1},     {Weights({}), 0, -1},
        {Weights({-1, -2}), 0, -1},
    };
    for (const Case& test : cases) EXPECT_EQ(RoomRandomItemDirector::PickByWeight(test.items, test.roll), test.picked);
}

TEST_F(RoomRandomItemTest, ANegativeWeightIsNeverDrawn) {
    RoomRandomItemSO list;
    list.RandomItems = Weights({2, -1, 2});
    // The roll is random here, so one draw would prove little; many draws make a wrong index
    // likely to show.
    for (int draw = 0; draw < 200; ++draw) {
        RoomRandomItemDirector::ChosenRoomItem chosen;
        ASSERT_TRUE(Director().TryGetRandomItem(-1, list, chosen));
        EXPECT_NE(chosen.Index, 1);
    }
    RoomRandomItemSO empty;
    RoomRandomItemDirector::ChosenRoomItem chosen;
    // An empty list is an error of the caller and throws; it is not reported through the false
    // return.
    EXPECT_THROW(Director().TryGetRandomItem(-1, empty, chosen), engine::InvalidOperationException);
}

TEST_F(RoomRandomItemTest, PositionKeysRoundTowardZero) {
    // The key is the whole part of x plus 100000 times the whole part of z: {2, 0, 5} gives 2 +
    // 500000 = 500002, and {-3, 0, -1} gives -3 - 100000 = -100003. Cutting toward zero turns -2.7
    // into -2, where rounding down would give -3.
    const std::pair<Vector3, int32_t> cases[] = {
        {{-2.7f, 0, 0}, -2}, {{0, 0, 1}, 100000}, {{2, 0, 5}, 500002}, {{-3, 0, -1}, -100003}};
    for (const auto& [position, key] : cases)
        EXPECT_EQ(Rooms::RoomItemSpawnBlocker::GetItemIntegerPosition(*Entry(1, position)), key);
}

TEST_F(RoomRandomItemTest, AGroupSharesOneChoiceInARoomAndDrawsAgainInTheNext) {
    const auto a = Prefab("RoomItemFloor", "A");
    const auto b = Prefab("RoomItemFloor", "B");
    const auto first = Random(1, 3, {0, 0, 0}, {a, b});
    // The second list holds the same templates in reverse order. If the first entry draws index 0,
    // which is A, the second must also report index 0 and A, although its own list has B there. So
    // the item comes from the group's record, not from the second entry's list.
    const auto second = Random(2, 3, {1, 0, 0}, {b, a});
    RoomRandomItemDirector::ChosenRoomItem one;
    RoomRandomItemDirector::ChosenRoomItem two;
    ASSERT_TRUE(Director().TryGetOrCreateChosenItem(*first, one));
    ASSERT_TRUE(Director().TryGetOrCreateChosenItem(*second, two));
    EXPECT_EQ(one.Index, two.Index);
    EXPECT_EQ(one.RoomItem, two.RoomItem);
    EXPECT_EQ(Director().GetChosenItemIndexByItemID(2), one.Index);

    // Clearing the groups also drops the lookup by entry ID, so the same question now gives -1 and
    // logs an error.
    Director().ClearGroups();
    EXPECT_EQ(Director().GetChosenItemIndexByItemID(2), -1);
    EXPECT_THAT(TakeErrors(), ElementsAre("[Room Random Item Director] - Couldn't find Chosen Item for Item [2]]"));
}

TEST_F(RoomRandomItemTest, WaterKeepsOtherItemsOffItsCell) {
    const auto water = Prefab("RoomItemWater", "Water");
    const auto floor = Prefab("RoomItemFloor", "Floor");
    for (const bool chosenWater : {true, false}) {
        SCOPED_TRACE(chosenWater);
        // Both passes use entry 5, so the choice of the first pass must be gone before the second
        // offers another template.
        Director().ClearGroups();
        // With one template in the list the draw has a certain result.
        const auto random = Random(5, -1, {2, 0, 5}, {chosenWater ? water : floor});
        const auto tile = Entry(6, {2, 0, 5}, floor);
        Rooms::RoomItemSpawnBlocker blocker;
        // The tile is listed before the random entry on the same cell, so the water must also
        // block entries that come ahead of it. The random entry itself stays allowed on the cell
        // that it blocks.
        blocker.SetNotAllowedPositions({tile, random});
        EXPECT_TRUE(blocker.IsRoomItemAllowedToSpawn(*random));
        EXPECT_EQ(blocker.IsRoomItemAllowedToSpawn(*tile), !chosenWater);
    }
}

TEST_F(RoomRandomItemTest, TheBuilderMakesTheChosenItemUnderTheRandomEntrysID) {
    const auto a = Prefab("RoomItemFloor", "A");
    const auto layout = New<RoomLayoutData>();
    layout->SetName("Random");
    layout->SetRoomDimensions({5, 5});
    // The second entry of the group offers fewer places than the first may choose.
    const auto full = Random(1, 3, {0, 0, 0}, {a, a, a});
    const auto shorter = Random(2, 3, {1, 0, 0}, {a, a, a}, 1);
    layout->RoomItemsRefs() = {full, shorter};
    test::TestRoom room;
    int built = 0;
    int skipped = 0;
    // Index 0 comes up in about one build of three, so the room is rebuilt until both outcomes
    // have been seen. If the draws are independent, twenty attempts miss index 0 with a chance of
    // (2/3)^20, about 0.03 percent.
    for (int attempt = 0; attempt < 20 && (built == 0 || skipped == 0); ++attempt) {
        ASSERT_TRUE(room.Build(layout));
        const auto index = Director().GetChosenItemIndexByItemID(1);
        const auto& items = room.Builder().RoomItems();
        EXPECT_EQ(items.front()->ID(), 1);
        if (index == 0) {
            ++built;
            EXPECT_EQ(items.size(), 2u);
            EXPECT_TRUE(TakeErrors().empty());
        } else {
            // Index 1 or 2 was drawn for the group, but the second entry has only index 0
            // prepared. The builder logs the gap and leaves that one item out; the build itself
            // still succeeds.
            ++skipped;
            EXPECT_EQ(items.size(), 1u);
            EXPECT_THAT(TakeErrors(), ElementsAre(Concat("[RoomBuilder] Random item zRandom2 in room Random has no "
                                                         "PossiblesDataRefDic entry at index ",
                                                         index)));
        }
        room.Teardown();
    }
    EXPECT_GT(built, 0);
    EXPECT_GT(skipped, 0);
}

TEST_F(RoomRandomItemTest, TheRunsSeedRepeatsTheChoices) {
    const auto layout = New<RoomLayoutData>();
    layout->SetName("Seeded");
    layout->SetRoomDimensions({9, 9});
    const std::vector<Ref<Rooms::RoomItem>> prefabs{Prefab("RoomItemFloor", "A"), Prefab("RoomItemFloor", "B"),
                                                    Prefab("RoomItemFloor", "C")};
    // Twelve entries with three templates each allow 3^12 = 531441 results if each draws for
    // itself, so two seeds hardly agree by chance. The x positions run from -5 to 6.
    for (int id = 1; id <= 12; ++id) layout->RoomItemsRefs().push_back(Random(id, -1, {id - 6.0f, 0, 0}, prefabs));
    test::TestRoom room;
    // The seed has to be set before the build, because the build makes the choices. The indices
    // are read while the room still stands.
    const auto choices = [&](int32_t seed) {
        ::Director::GetOrCreate<SeedDirector>()->SetBaseSeed(seed);
        EXPECT_TRUE(room.Build(layout));
        std::vector<int32_t> indices;
        for (int id = 1; id <= 12; ++id) indices.push_back(Director().GetChosenItemIndexByItemID(id));
        room.Teardown();
        return indices;
    };
    const auto first = choices(4242);
    EXPECT_EQ(choices(4242), first);
    EXPECT_NE(choices(777), first);
}

} // namespace
