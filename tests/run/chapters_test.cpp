/*
 * Checks how recorded runs open campaign steps, features and dungeons, and what table validation
 * reports. The progress tests call Start first, which loads tables, creates an account and enters
 * the hub, then record runs and ask the databases what has changed. Steps respond to progress
 * directly, while the dungeon feature waits for a routed change of game state. The remaining tests
 * walk the room lists, feed in faulty rows, and read the validation order of the requirement
 * catalogue.
 */
#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/quor_account.h"
#include "data/requirements/requirement_db.h"
#include "liveops/features/feature_manager.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/puzzles/room_item_puzzle_loot.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/tables.h"

using testing::HasSubstr;

namespace {

class ChapterTest : public EngineTest {
protected:
    /// The third starter chapter doubles as the only floor of the first step's dungeon.
    static void Start() {
        // Caves names Campaign01 and has one floor row, so one completed chapter is enough for a
        // floor count of 1.
        test::LoadStarterTables({{"DungeonData", "ID,Requirement,CampaignID\nCaves,,Campaign01"},
                                 {"DungeonChapterData", "ID,DungeonID,ChapterID\nCaves1,Caves,Chapter03"}});
        test::CreateAccount();
        FeatureManager::Instance();
        // The first hub entry happens before a test records any run, so whatever it unlocks comes
        // from a new account's progress.
        EnterHub();
    }
    static void EnterHub() {
        // Entering the hub is only this message. Features react to the change of state, so tests
        // can trigger that reaction without running a real transition.
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
    }
    // Records a run up to the chapter's own last room, so the tests hold whatever its length. The
    // ID must exist, because the result of Get is dereferenced at once.
    static void Complete(const std::string& chapter) {
        QuorAccount::Progress()->RecordRun(chapter, ChapterDataDB::Get(chapter)->LastRoomIndex());
    }
    static bool IsOpen(std::string_view campaign) {
        // The checker is built anew on each call, so an answer given before a run was recorded is
        // not carried over to the next question.
        return RequirementDataChecker(RequirementDB::Instance()).MeetsRequirements(CampaignDB::Get(campaign));
    }
};

TEST_F(ChapterTest, EachStepOpensWhenTheOneBeforeIsComplete) {
    Start();
    EXPECT_EQ(CampaignDB::Get("Campaign02")->GetRequiredChapter(), ChapterDataDB::Get("Chapter01"));
    // Room index 4 comes before the chapter's last room, so this run is progress without
    // completion and must leave the next step closed.
    QuorAccount::Progress()->RecordRun("Chapter01", 4);
    EXPECT_FALSE(IsOpen("Campaign02"));
    Complete("Chapter01");
    EXPECT_TRUE(IsOpen("Campaign02"));
    EXPECT_FALSE(IsOpen("Campaign03"));
    Complete("Chapter02");
    EXPECT_TRUE(IsOpen("Campaign03"));
}

TEST_F(ChapterTest, AFeatureUnlocksOnceAtTheNextChangeOfStateAndOpensTheDungeon) {
    Start();
    std::vector<std::string> changed;
    // Registered after Start, so changes announced during its hub entry are not in the list.
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   [&](const FeatureMessageData& change) { changed.push_back(change.FeatureKey); });
    const Ref<CampaignData> step = CampaignDB::Get("Campaign01");
    Complete("Chapter01");
    Complete("Chapter02");
    // Both chapters are complete, yet the dungeon stays shut: recording a run does not itself
    // unlock the feature.
    EXPECT_FALSE(DungeonUtils::IsDungeonAvailable(step));

    // The second entry proves that the unlock is not repeated: one announcement and one key, not
    // two.
    EnterHub();
    EnterHub();
    EXPECT_THAT(changed, testing::Contains(FeatureTokenData::DungeonsName).Times(1));
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity(FeatureTokenData::DungeonsName), 1);
    EXPECT_TRUE(DungeonUtils::IsDungeonAvailable(step));
    // The feature is unlocked by now, but the only dungeon row belongs to Campaign01, so another
    // step still has none.
    EXPECT_FALSE(DungeonUtils::IsDungeonAvailable(CampaignDB::Get("Campaign02")));

    Complete("Chapter03");
    EXPECT_EQ(DungeonUtils::GetCompletedDungeonFloors(step), 1);
    // Serving as a dungeon floor of Campaign01 does not change which campaign owns the chapter.
    EXPECT_EQ(CampaignCatalog::GetOwnerCampaign("Chapter03"), CampaignDB::Get("Campaign03"));
}

// A room whose row names a puzzle reward shows it on a puzzle chest; a reward without a chest is never won.
TEST_F(ChapterTest, EveryRoomThatARowMayDrawHasAChestForThePuzzleRewardThatTheRowNames) {
    test::StartContent();
    Start();
    // Counts the rows that were really checked, so the test cannot pass by skipping them all.
    int rows = 0;
    for (const auto& list : ChapterRoomListDataDB::GetCollections()) {
        for (const Ref<ChapterRoomListData>& row : *list) {
            if (!row->PuzzleDispenser()) continue;
            ++rows;
            // A row may draw from several rooms, and one without a chest would lose the reward
            // only on some runs, so each is checked.
            for (const std::string& id : row->GetAllRoomIDs()) {
                const auto layout = test::LoadStarterAsset<RoomLayoutData>(RoomDB::Get(id)->RoomLayoutID());
                ASSERT_TRUE(layout) << row->ID() << " " << id;
                bool chest = false;
                for (const auto& entry : layout->RoomItemsRefs()) {
                    // Empty entries and items without a prefab are passed over; one chest anywhere
                    // in the layout is enough.
                    const auto prefab = entry ? entry->GetRoomItemPrefab() : nullptr;
                    chest = chest || (prefab && prefab->GetComponent<Rooms::RoomItemPuzzleLoot>());
                }
                EXPECT_TRUE(chest) << row->ID() << " names a puzzle reward, but its room " << id << " has no chest";
            }
        }
    }
    EXPECT_GT(rows, 0) << "the first chapter's puzzle room names its reward";
}

TEST_F(ChapterTest, BadRowsAreReportedWithTheirIDs) {
    // Each fault has a row of its own: Rich has a budget out of range, Lost an unknown dispenser,
    // Short a first-play list holding the single row Only where two are needed, and Dear an
    // unknown cost.
    const std::string reports = test::ValidateTables({
        {"ChapterRoomListData", R"(
            ID,ChapterID,MobBudgetPercent,RoomCompleteDispenser,MobDispenser,MiniBossDispenser,FinalBossDispenser,PuzzleDispenser
            Rich,Usual,0.5,,,,,
            Lost,Usual,0,NoSuchDispenser,,,,
            Only,First,0,,,,,)"},
        {"ChapterData", "ID,ChapterRoomListID,FirstPlayRoomListID,CostID\nShort,Usual,First,\nDear,Usual,,NoSuchSet"},
    });
    for (const char* expected :
         {"Rich MobBudgetPercent should be in the range of 0 to -1", "NoSuchDispenser",
          "FirstPlayRoomList First has 1 rooms. It must have 2 rooms", "Cost NoSuchSet doesn't exist"}) {
        EXPECT_THAT(reports, HasSubstr(expected));
    }
}

TEST_F(ChapterTest, RequirementGroupsAreValidatedAfterTheChaptersAndCampaignsThatTheirKindsRead) {
    test::LoadStarterTables();
    TypeList dependencies;
    New<RequirementDB>()->AddValidationDependencies(dependencies);
    // The catalogue's member tables follow it.
    ASSERT_GT(dependencies.size(), 2u);
    // The size check above must stop the test first, since begin() + 2 is valid only with at least
    // two entries.
    EXPECT_THAT(std::vector(dependencies.begin(), dependencies.begin() + 2),
                testing::ElementsAre(&TypeOf<ChapterDataDB>(), &TypeOf<CampaignCatalog>()));
}

} // namespace
