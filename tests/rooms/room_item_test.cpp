/*
 * Covers single room items and the item controller that registers them by ID. Items are made in
 * the scene, given their ID through a data entry and then registered; lookups, setup and teardown
 * are checked from there. A counting item stands in where a test has to see which skin hook ran,
 * how long setup takes or what teardown keeps, while the floor item serves for lookups by kind and
 * for real art.
 */
#include "rooms/items/room_item.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/items/room_item_generic.h"
#include "rooms/items/room_item_ref.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/engine_test.h"
#include "support/test_room.h"

namespace room_item_test {

using testing::ElementsAre;
using testing::IsEmpty;

/// Counts what its skin does to it, and can take a few frames over its setup.
class CountingItem : public Rooms::RoomItem {
public:
    int Changed = 0;
    int Refreshed = 0;
    int SetupFrames = 0;
    bool Persistent = false;

    // Teardown asks this to decide what leaves the model, so a persistent item answers false.
    bool RemoveFromModel() const override { return !Persistent; }

protected:
    void OnSkinChanged() override { ++Changed; }
    void RefreshSkin() override { ++Refreshed; }
    Routine OnInternalSetup() override {
        // With 0 frames the loop never waits, and the setup ends as soon as it has begun.
        for (int frame = 0; frame < SetupFrames; ++frame) co_await engine::NextFrame{};
    }
};

class RoomItemTest : public EngineTest {
protected:
    Rooms::RoomItemController& Items() { return *Director::GetOrCreate<Rooms::RoomController>()->RoomItems(); }

    static Ref<CountingItem> Item(int32_t id, std::string name = "Item") {
        const auto item = engine::SceneObject::Create(std::move(name))->AddComponent<CountingItem>();
        const auto entry = New<Rooms::RoomItemDataRef>();
        // Only the ID is set on the entry, so a name in an error message comes from the scene
        // object.
        entry->SetID(id);
        item->Initialize(entry);
        return item;
    }
};

} // namespace room_item_test

QUOR_REGISTER(room_item_test::CountingItem) {}

namespace room_item_test {

TEST_F(RoomItemTest, RefusesTheInvalidIDAndATakenOne) {
    const auto first = Item(7, "First");
    Items().RegisterItem(first);
    struct Case {
        int32_t id;
        std::string error;
    };
    // 0 is never a valid ID, while negative ones such as -9999 in the tests below are accepted.
    for (const Case& test : {Case{0, "RoomModel.RegisterItem() Zero has invalid ID"},
                             Case{7, "RoomModel.RegisterItem() Seven has duplicate ID 7"}}) {
        Items().RegisterItem(Item(test.id, test.id == 0 ? "Zero" : "Seven"));
        EXPECT_THAT(TakeErrors(), ElementsAre(test.error));
    }
    // The refused item does not replace the one that held the ID first.
    EXPECT_EQ(Items().GetItem(7), first);
    EXPECT_FALSE(Items().GetItem(0));
}

/// A persistent item that was destroyed since it registered, as a spawner goes with the scene of an earlier battle
/// while the room's model stays, leaves its ID to the one made in its place, and teardown keeps only the new one.
TEST_F(RoomItemTest, ADestroyedItemGivesUpItsID) {
    const auto gone = Item(-9999, "Spawner");
    gone->Persistent = true;
    Items().RegisterItem(gone);
    Items().RoomTeardown();
    // The item is destroyed after the teardown has kept it, so the model still knows its ID when
    // the next one registers. If the dead item still counted, that would be reported as a
    // duplicate.
    DestroyImmediate(gone->GetSceneObject());
    const auto again = Item(-9999, "Spawner");
    again->Persistent = true;
    Items().RegisterItem(again);
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_EQ(Items().GetItem(-9999), again);
    Items().RoomTeardown();
    EXPECT_EQ(Items().GetItem(-9999), again);
}

TEST_F(RoomItemTest, FindsItemsByIDAndKind) {
    Items().RegisterItem(Item(1));
    const auto floor = engine::SceneObject::Create("Floor")->AddComponent<Rooms::RoomItemFloor>();
    const auto entry = New<Rooms::RoomItemDataRef>();
    entry->SetID(2);
    floor->Initialize(entry);
    Items().RegisterItem(floor);

    Ref<Rooms::RoomItemFloor> found;
    EXPECT_TRUE(Items().TryGet(2, found));
    // The ID exists, but its item is not a floor, so a lookup by ID and kind fails.
    EXPECT_FALSE(Items().TryGet(1, found));
    EXPECT_TRUE(Items().TryGet(found));
    // Filled with nulls beforehand to show that the list is emptied before the matches go in. The
    // floor is found here as a kind of tile.
    std::vector<Ref<Rooms::RoomItemTile>> tiles{nullptr, nullptr};
    Items().GetItemsOfType(tiles);
    EXPECT_THAT(tiles, ElementsAre(floor));
    std::vector<Ref<Rooms::RoomItemArrow>> arrows{nullptr};
    Items().GetItemsOfType(arrows);
    EXPECT_TRUE(arrows.empty());

    Rooms::RoomItemRef<Rooms::RoomItemFloor> reference;
    EXPECT_EQ(reference.ToID(), 0);
    reference.FillFromID(1);
    // An item of the wrong kind leaves the reference empty, just as if there were none with that
    // ID.
    EXPECT_FALSE(reference.Item());
    reference.FillFromID(2);
    EXPECT_EQ(reference.ToID(), 2);
    Rooms::RoomItemRefList<Rooms::RoomItem> list;
    // 5 belongs to no item and is dropped; the others keep the order in which they were asked for.
    list.FillFromIDs({2, 5, 1});
    EXPECT_THAT(list.ToIDs(), ElementsAre(2, 1));
}

TEST_F(RoomItemTest, ANewSkinChangesTheArtAndTheSameOneRefreshesIt) {
    const auto item = Item(1);
    const auto skin = test::TestRoom::Skin();
    struct Case {
        Ref<SORoomItemSkin> skin;
        int changed;
        int refreshed;
    };
    // The first skin counts as a change and the same one again as a refresh. Taking the skin away
    // calls neither hook, but it is forgotten, so putting it back is a change once more.
    for (const Case& test : {Case{skin, 1, 0}, Case{skin, 1, 1}, Case{nullptr, 1, 1}, Case{skin, 2, 1}}) {
        item->ChangeSkin(test.skin);
        EXPECT_EQ(item->Changed, test.changed);
        EXPECT_EQ(item->Refreshed, test.refreshed);
        EXPECT_EQ(item->CurrentSkin(), test.skin);
    }
    EXPECT_TRUE(item->GetTransform()->Find("Art"));
}

TEST_F(RoomItemTest, TheFloorWearsOneOfTheSkinsTiles) {
    const auto floor = engine::SceneObject::Create("Floor")->AddComponent<Rooms::RoomItemFloor>();
    const auto skin = test::TestRoom::Skin();
    floor->ChangeSkin(skin);
    ASSERT_TRUE(floor->Art());
    EXPECT_EQ(floor->Art()->GetTransform()->Parent(), floor->GetTransform()->Find("Art"));
    // Without a skin the floor must give up its tile and not keep the old one.
    floor->ChangeSkin(nullptr);
    EXPECT_FALSE(floor->Art());
}

TEST_F(RoomItemTest, SetupWaitsForEveryItemAndCountsADestroyedOneAsDone) {
    const auto slow = Item(1, "Slow");
    slow->SetupFrames = 3;
    const auto doomed = Item(2, "Doomed");
    doomed->SetupFrames = 100;
    Items().RegisterItem(slow);
    Items().RegisterItem(doomed);

    Items().RoomSetup();
    // Four frames cover the three that Slow waits for, while Doomed still has most of its hundred
    // to go and holds up the whole setup.
    Step(4);
    EXPECT_TRUE(slow->IsSetupComplete());
    EXPECT_FALSE(Items().IsSetupComplete());
    // Its setup can no longer finish, so without counting it as done the room would wait forever.
    DestroyImmediate(doomed->GetSceneObject());
    Step();
    EXPECT_TRUE(Items().IsSetupComplete());
    EXPECT_THAT(TakeWarnings(), testing::Contains("[RoomItemController] Doomed was destroyed during its setup"));
}

TEST_F(RoomItemTest, TeardownKeepsOnlyThePersistentItems) {
    const auto persistent = Item(-9999, "Spawner");
    persistent->Persistent = true;
    Items().RegisterItem(Item(1));
    Items().RegisterItem(persistent);
    Items().RoomTeardown();
    EXPECT_FALSE(Items().GetItem(1));
    EXPECT_EQ(Items().GetItem(-9999), persistent);
    // The ID 1 is free again after the teardown, so the next room's item can take it.
    Items().RegisterItem(Item(1));
    Ref<Rooms::RoomItem> first;
    EXPECT_TRUE(Items().TryGet(first));
    // The kept item now stands ahead of the new one, although it was registered second before the
    // teardown.
    EXPECT_EQ(first, persistent);
}

} // namespace room_item_test
