/*
 * Runs the puzzle chest through its life: closed with a countdown that lowers the pedestal in
 * steps, opened by a lever and paying out after a delay, or expired with its reward hidden.
 * MakeChest builds a chest in code from a stat row, while later fixtures swap the tables to test
 * the starter room and relic rewards. Payments and expiries are gathered from battle and analytics
 * messages, so the tests see how often each was announced. The completion lock, the symbols and
 * the run's pending loot are read from their own owners.
 */
#include "rooms/puzzles/trap_effect_loot_chest.h"

#include <vector>

#include "analytics/model/analytics_message.h"
#include "combat/stats/so_stat.h"
#include "engine/gfx/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/inventory_transaction.h"
#include "items/loot/pickups/item_globe.h"
#include "items/loot/pickups/spawn_loot.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/ui/relic_toast.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/puzzles/room_item_puzzle_loot.h"
#include "rooms/puzzles/room_item_switch.h"
#include "rooms/puzzles/room_item_symbol_director.h"
#include "rooms/room_controller.h"
#include "rooms/traps/trap_triggers.h"
#include "run/chapter_director.h"
#include "run/loot/loot_manager.h"
#include "support/content.h"
#include "support/pixels.h"
#include "support/puzzle_room.h"
#include "support/trap_test.h"

namespace {

using State = TrapEffectLootChest::State;

class TrapEffectLootChestTest : public test::PuzzleRoomTest {
protected:
    test::SheetTexts Sheets() const override {
        test::SheetTexts sheets = test::ChapterSheets(2, 2);
        // Both rooms name the dispenser Drops_Puzzle, which decides what a chest pays.
        // RelicChestTest changes the reward by redefining that entry alone.
        std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,PuzzleDispenser\n";
        for (int row = 0; row < 2; ++row)
            list += Format("Test_{0},Test,Test_Rooms,RoomSkin_Dusk,RoomEndcap_Door,Drops_Puzzle\n", row);
        sheets["ChapterRoomListData"] = list;
        // The row's name gives its time limit in seconds. Chest0 has a limit of 0 and does not set
        // PuzzleHoldsRoom.
        sheets["TrapStatData"] =
            "ID,StatType1,StatValue1,StatType2,StatValue2\n"
            "Chest60,PuzzleTimeLimit,60,PuzzleHoldsRoom,1\n"
            "Chest15,PuzzleTimeLimit,15,PuzzleHoldsRoom,1\n"
            "Chest0,PuzzleTimeLimit,0,,\n";
        return sheets;
    }
    void SetUp() override {
        PuzzleRoomTest::SetUp();
        // Each announced payment is stored, so the size of m_Paid tells how often a chest paid as
        // well as what it gave.
        BattleMessage::RegisterAction(
            BattleMessage::Type::LootChestOpened,
            [this](const BattleMessage::LootChestData& data) { m_Paid.push_back(data.Result); });
        AnalyticsMessage::RegisterAction(AnalyticsMessage::Type::PuzzleExpired,
                                         [this](const NullMessageData&) { ++m_Expired; });
    }

    /// A chest of the stat row, on a lever at (3, 0, -3) unless `lever` is false, set up as the room's build does.
    Ref<Rooms::RoomItemPuzzleLoot> MakeChest(const std::string& trapID, bool lever = true) {
        const auto object = engine::SceneObject::Create("Chest");
        // The object stays inactive until its fields are set, so that its components do not come
        // to life half configured.
        object->SetActive(false);
        object->GetTransform()->SetPosition({0, 0, 3});
        // These children are looked up by name: Placeholder is the reward shown at first, and a
        // relic's model is later expected under LootLocator.
        for (const char* child : {"PedestalLocator", "LootLocator", "Placeholder"})
            engine::SceneObject::Create(child)->GetTransform()->SetParent(object->GetTransform());
        const auto effect = New<TrapEffectLootChest>();
        test::SetField(*effect, "m_TimeLimitStat", test::LoadStarterAsset<SOStat>("PuzzleTimeLimit"));
        test::SetField(*effect, "m_PreventsRoomCompletionStat", test::LoadStarterAsset<SOStat>("PuzzleHoldsRoom"));
        test::SetField(*effect, "m_Parameters", New<SpawnLootTrackParameters>());
        test::SetField(*effect, "m_StepDropCurve", engine::Curve::Linear(0, 0, 2, 1));
        const auto trap = object->AddComponent<Trap>();
        trap->SetTemplates(m_Never, effect);
        const auto item = object->AddComponent<Rooms::RoomItemPuzzleLoot>();
        test::SetField(*item, "m_TrapID", trapID);
        test::SetField(*item, "m_TrapTriggerSwitch", New<TrapTriggerSwitch>());
        test::SetField(*item, "m_PuzzleLootPlaceholder", object->GetTransform()->Find("Placeholder")->GetSceneObject());
        object->SetActive(true);
        const auto entry = New<RoomItemTrapDataRef>();
        if (lever) {
            // The lever goes in before the chest whose entry names its id 9501, so the id can be
            // resolved when the chest is set up.
            m_Lever = Place<Rooms::RoomItemSwitchLever>(9501, {3, 0, -3});
            entry->EditorSetTriggers({9501});
        }
        PlaceExisting(item, 9500, entry);
        // RoomSetup is as far as this goes. A test that needs the symbols has to call RoomPre
        // itself.
        item->RoomSetup();
        Step();
        return item;
    }
    static Ref<TrapEffectLootChest> ChestOf(const Ref<Rooms::RoomItemPuzzleLoot>& item) {
        // The effect is read back from the trap, since the object passed to SetTemplates is only
        // the template.
        return Cast<TrapEffectLootChest>(item->GetTrap()->Effect());
    }
    bool Holds(const TrapEffectLootChest& chest) const { return m_Director->HasCompletionLock(chest); }
    float PedestalY(const TrapEffectLootChest& chest) const { return chest.Pedestal()->LocalPosition().y; }
    /// Steps until the chest has counted that many seconds.
    void RunTo(const TrapEffectLootChest& chest, float seconds) {
        // The wait follows the chest's own clock, not the frames stepped here, with a small
        // tolerance for float error. A failed ASSERT leaves only this helper, so the calling test
        // would carry on.
        ASSERT_TRUE(
            StepUntil([&] { return chest.TimeLimit() - chest.TimeRemaining() >= seconds - 1e-4f; }, seconds + 1));
    }

    // No test here sets this trigger off, so a chest that opens has been opened by its switch.
    Ref<test::ScriptedTrigger> m_Never = New<test::ScriptedTrigger>();
    Ref<Rooms::RoomItemSwitchLever> m_Lever;
    std::vector<Inventory> m_Paid;
    int m_Expired = 0;
};

TEST_F(TrapEffectLootChestTest, SolvedAt35SecondsOfSixtyItOpensPaysASecondLaterAndKeepsItsThreeDrops) {
    // The hero starts away from the lever at (3, 0, -3), so the chest stays closed until she is
    // moved there.
    MoveHero(0, -6);
    const auto item = MakeChest("Chest60");
    const auto chest = ChestOf(item);
    ASSERT_EQ(chest->CurrentState(), State::Closed);
    EXPECT_EQ(chest->Steps(), 5) << "six periods of ten seconds, five drops";
    EXPECT_TRUE(Holds(*chest));
    EXPECT_EQ(RoomItemSymbolDirector::CurrentPuzzle(), nullptr) << "the symbols come at Pre";
    item->RoomPre();
    EXPECT_EQ(RoomItemSymbolDirector::CurrentPuzzle(), chest);

    StartRoom();
    // The periods of ten seconds have ended at 10 and 20, so two of the five drops are done: -2 *
    // 2 / 5 = -0.8. By 35 there are three, which makes -1.2.
    RunTo(*chest, 21);
    EXPECT_NEAR(PedestalY(*chest), -2 * 2 / 5.0f, 1e-3f) << "two drops of a fifth each, not the last alone";
    RunTo(*chest, 35);
    // Standing on the lever solves the puzzle. The completion lock must go at once, before the
    // reward is paid, so that the room can finish.
    MoveHero(3, -3);
    Step(2);
    ASSERT_EQ(chest->CurrentState(), State::Open);
    EXPECT_FALSE(Holds(*chest));
    const float pedestal = PedestalY(*chest);
    EXPECT_NEAR(pedestal, -2 * 3 / 5.0f, 1e-3f);
    // 0.9 and then 0.2 seconds bracket the one second delay before the hand-out.
    StepFor(0.9f);
    EXPECT_TRUE(m_Paid.empty()) << "the hand-out waits a second";
    StepFor(0.2f);
    ASSERT_EQ(m_Paid.size(), 1u);
    EXPECT_EQ(m_Paid[0].Quantity("Cur_Hard"), 5);
    EXPECT_TRUE(item->LootGiven());
    EXPECT_FALSE(item->PuzzleLoot()->ActiveSelf()) << "the reward shown is hidden once paid";
    LootManager::Transactions pending;
    // The message alone would not show that the run received anything, so the loot manager's
    // pending transactions are checked as well.
    Director::Get<LootManager>()->GetAllPendingTransactions(pending);
    ASSERT_EQ(pending.size(), 1u) << "the run's loot holds the reward once";
    EXPECT_EQ(pending[0]->Delta.Quantity("Cur_Hard"), 5);

    // Leaving the lever and stepping on it again starts the switch anew. Neither a second payment
    // nor a further drop of the pedestal may follow.
    MoveHero(0, -6);
    Step(3);
    MoveHero(3, -3);
    StepFor(2);
    EXPECT_EQ(m_Paid.size(), 1u) << "a second start counts for nothing";
    EXPECT_EQ(PedestalY(*chest), pedestal);
    RunTo(*chest, 60);
    EXPECT_EQ(chest->CurrentState(), State::Expired) << "the clock runs on after opening";
    StepFor(3);
    EXPECT_TRUE(item->LootGiven());
    // A solved chest also announces its expiry when the time runs out, exactly once, so this
    // message does not mean that the puzzle was failed.
    EXPECT_EQ(m_Expired, 1);
}

TEST_F(TrapEffectLootChestTest, UnsolvedItExpiresOnceReleasesTheRoomAndHidesTheReward) {
    MoveHero(0, -6);
    const auto item = MakeChest("Chest60");
    const auto chest = ChestOf(item);
    // The chest's marker: a container per state, and seconds that show only at the end.
    const auto marker = engine::SceneObject::Create("Marker");
    std::vector<Ref<engine::SceneObject>> containers;
    // The containers are indexed by the numeric value of the state: Closed lights index 2 and
    // Expired index 4, as the two comparisons below show.
    for (int state = 0; state < 5; ++state) {
        containers.push_back(engine::SceneObject::Create(Format("State{0}", state)));
        containers.back()->GetTransform()->SetParent(marker->GetTransform());
    }
    const auto seconds =
        engine::SceneObject::Create("Seconds", TypeOf<engine::RectTransform>())->AddComponent<engine::Text>();
    const auto ui = marker->AddComponent<LootChestUIObject>();
    test::SetField(*ui, "m_StateContainers", containers);
    test::SetField(*ui, "m_Timer", seconds);
    ui->Setup(chest);
    // The first state is pushed by hand. Later changes must reach the marker through the chest it
    // was set up with.
    ui->UpdateContainers(chest->CurrentState());
    const auto shown = [&] {
        std::vector<bool> active;
        for (const auto& container : containers) active.push_back(container->ActiveSelf());
        return active;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, false}));

    StartRoom();
    RunTo(*chest, 50);
    EXPECT_GT(chest->TimeRemaining(), 9.5f);
    EXPECT_FALSE(seconds->GetSceneObject()->ActiveSelf());
    // About 8.5 seconds remain and the text says 9, so the display rounds up and does not reach 0
    // while time is left.
    RunTo(*chest, 51.5f);
    EXPECT_TRUE(seconds->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(seconds->GetText(), "9");
    RunTo(*chest, 60);
    EXPECT_EQ(chest->CurrentState(), State::Expired);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_FALSE(Holds(*chest));
    EXPECT_EQ(m_Expired, 1);
    EXPECT_TRUE(item->PuzzleLoot()->ActiveSelf());
    // The reward is still visible at the moment of expiry and has to be gone once two seconds have
    // passed.
    StepFor(2.1f);
    EXPECT_FALSE(item->PuzzleLoot()->ActiveSelf()) << "the reward goes two seconds after the toast";

    // The lever still works as a switch, but an expired chest must neither open nor pay nor
    // announce its expiry again.
    MoveHero(3, -3);
    StepFor(2);
    EXPECT_EQ(chest->CurrentState(), State::Expired) << "switches after the end open nothing";
    EXPECT_TRUE(m_Paid.empty());
    EXPECT_EQ(m_Expired, 1);
}

TEST_F(TrapEffectLootChestTest, ShortAndUnlimitedChestsDropNothing) {
    struct Case {
        const char* row;
        int steps;
        float limit;
    };
    for (const Case& test : {Case{"Chest15", 0, 15}, Case{"Chest0", 0, 0}}) {
        // Each pass uses id 9500 again, so the earlier chest and its registration are removed
        // first.
        if (const auto old = Director::GetOrCreate<Rooms::RoomController>()->RoomItems()->GetItem(9500)) {
            DestroyImmediate(old->GetSceneObject());
            Director::GetOrCreate<Rooms::RoomController>()->RoomItems()->RoomTeardown();
        }
        // Without a lever nothing can open the chest, so any change of state comes from the clock.
        const auto item = MakeChest(test.row, false);
        const auto chest = ChestOf(item);
        EXPECT_EQ(chest->Steps(), test.steps) << test.row;
        EXPECT_EQ(chest->TimeLimit(), test.limit) << test.row;
        StartRoom();
        // 16 seconds is just past the limit of 15. A limit of 0 means no limit, so that chest must
        // still be closed.
        StepFor(16);
        EXPECT_EQ(PedestalY(*chest), 0) << test.row;
        EXPECT_EQ(chest->CurrentState(), test.limit > 0 ? State::Expired : State::Closed) << test.row;
    }
    // Only one whole period of 10 fits into 15, so it is stretched to the full 15. One period
    // means no drops, since the number of drops is one less than the number of periods.
    EXPECT_EQ(TrapEffectLootChest::GetActualPeriod(15, 10), 15);
    EXPECT_EQ(TrapEffectLootChest::GetActualPeriod(60, 0), 60) << "a step time of 0 is one period, not a division by 0";
}

} // namespace

namespace {

/// The starter puzzle room, as a run builds it.
class PuzzleRoomContentTest : public TrapEffectLootChestTest {
protected:
    // The base fixture's stat rows are taken out so that the starter chest is not left without its
    // own, and both rooms are given the puzzle layout.
    test::SheetTexts Sheets() const override {
        test::SheetTexts sheets = TrapEffectLootChestTest::Sheets();
        sheets.erase("TrapStatData");
        sheets["RoomLegacyData"] = "ID,RoomLayoutID\nRoom_0,RoomLayout_Puzzle\nRoom_1,RoomLayout_Puzzle\n";
        return sheets;
    }
};

TEST_F(PuzzleRoomContentTest, TheLeverOpensTheChestAndTheRunGetsItsGems) {
    Ref<Rooms::RoomItemPuzzleLoot> item;
    ASSERT_TRUE(Director::GetOrCreate<Rooms::RoomController>()->RoomItems()->TryGet(233, item));
    const auto chest = ChestOf(item);
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->CurrentState(), State::Closed);
    EXPECT_EQ(chest->TimeLimit(), 30);
    // No test code calls RoomPre here: the run has already built the room and brought it far
    // enough for the symbols to be assigned.
    EXPECT_EQ(RoomItemSymbolDirector::CurrentPuzzle(), chest);
    EXPECT_EQ(item->SwitchCount(), 1);
    StartRoom();
    StepFor(0.5f);
    EXPECT_EQ(chest->CurrentState(), State::Closed) << "the lever is still off";
    MoveHero(0, -5);
    // 1.5 seconds cover stepping on the lever and the one second delay before the payment.
    StepFor(1.5f);
    EXPECT_EQ(chest->CurrentState(), State::Open);
    ASSERT_EQ(m_Paid.size(), 1u);
    EXPECT_EQ(m_Paid[0].Quantity("Cur_Hard"), 5);
    EXPECT_EQ(item->LootAssetNameLoc(), "Cur_Hard_Name");
}

} // namespace

namespace {

/// A chest whose reward is a relic piece of the starter tables, each of which has a puzzle model of its own.
class RelicChestTest : public TrapEffectLootChestTest {
protected:
    test::SheetTexts Sheets() const override {
        test::SheetTexts sheets = TrapEffectLootChestTest::Sheets();
        sheets["ItemDispenserData"] =
            "ID,Type,CostItemSetID,SourceID,Variable01,Variable02\n"
            "Drops_Puzzle,Item,,Battle,Orvane01,1";
        // The row is appended to the base text, which works because that text ends in a line
        // break. It adds to the Chest rows and does not replace them.
        sheets["TrapStatData"] += "Trap_PuzzleChest,PuzzleTimeLimit,30,PuzzleHoldsRoom,1\n";
        return sheets;
    }
};

TEST_F(RelicChestTest, ARelicPieceShowsItsModelInPlaceOfThePlaceholderAndItsToastOncePaid) {
    MoveHero(0, -6);
    const auto item = MakeChest("Chest60");
    // The relic's model arrives some frames after setup, and until then the placeholder stands in,
    // so the wait is for the name to change.
    ASSERT_TRUE(StepUntil([&] { return item->PuzzleLoot() && item->PuzzleLoot()->Name() != "Placeholder"; }, 5));
    EXPECT_THAT(item->PuzzleLoot()->Name(), testing::HasSubstr("RelicPiece"));
    EXPECT_EQ(item->PuzzleLoot()->GetTransform()->Parent()->Name(), "LootLocator");
    EXPECT_FALSE(item->GetTransform()->Find("Placeholder")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(item->LootAssetNameLoc(), "Relic_Orvane01_Name");

    StartRoom();
    MoveHero(3, -3);
    StepFor(1.5f);
    ASSERT_EQ(m_Paid.size(), 1u);
    EXPECT_FALSE(item->PuzzleLoot()->ActiveSelf());
    const auto toast = engine::FindObjectOfType<RelicToastWidget>();
    ASSERT_TRUE(toast) << "the relic's own toast";
    // The toast came up with the payment, a little under half a second ago, so this stops just
    // short of its five seconds; 1.5 seconds more is well past them.
    StepFor(4.5f);
    EXPECT_TRUE(engine::FindObjectOfType<RelicToastWidget>()) << "for five seconds";
    StepFor(1.5f);
    EXPECT_FALSE(engine::FindObjectOfType<RelicToastWidget>());
}

TEST_F(RelicChestTest, EveryRelicPieceHasAPuzzleModelAndTheStarterChestShowsIt) {
    // Walks the whole talent table, so a new relic whose prefab path does not load is named in the
    // failure.
    for (const Ref<TalentData>& talent : TalentDB::GetValues()) {
        EXPECT_TRUE(test::LoadStarterAsset<engine::SceneObject>(talent->PuzzleLoot3DPrefab()))
            << talent->ID() << " would show the chest's placeholder";
    }
    MoveHero(0, -4);
    // This is the starter prefab and not a MakeChest object: its placeholder child is called
    // Reward, and its entry links no switches because only the look matters here.
    const auto object = test::InstantiateStarter("RoomItem_PuzzleChest");
    object->GetTransform()->SetPosition({0, 0, 2});
    const auto item = object->GetComponent<Rooms::RoomItemPuzzleLoot>();
    PlaceExisting(item, 9601, New<RoomItemTrapDataRef>());
    item->RoomSetup();
    item->ChangeSkin(m_Director->Skin());
    ASSERT_TRUE(StepUntil([&] { return item->PuzzleLoot() && item->PuzzleLoot()->Name() != "Reward"; }, 5));
    EXPECT_THAT(item->PuzzleLoot()->Name(), testing::HasSubstr("RelicPiece"));
    EXPECT_EQ(item->PuzzleLoot()->GetTransform()->Parent()->Name(), "LootLocator");
    EXPECT_FALSE(object->GetTransform()->Find("Reward")->GetSceneObject()->ActiveSelf());
    // The camera and the light serve only the screenshot; the expectations above do not depend on
    // them.
    const auto camera = engine::SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 5, -2});
    camera->GetTransform()->LookAt({0, 1.2f, 2});
    camera->AddComponent<engine::Camera>();
    engine::SceneObject::Create("Sun")->GetTransform()->SetEulerAngles({50, -30, 0});
    StepFor(0.5f);
    test::SaveScreenshot("puzzle-chest-relic-piece");
    TakeWarnings();
}

} // namespace
