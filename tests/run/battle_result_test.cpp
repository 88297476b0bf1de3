/*
 * Checks the record of one run on its own, without a director: its transactions by room, its
 * completed rooms, the form sent to the server, the stored form and the status words for
 * analytics. A run begins with its cost as the first transaction of the first room, and loot is
 * added behind it. Totals, the declined state and the server payload are all derived from those
 * same transactions.
 */
#include "run/battle_result.h"
#include "account/server/account_commands.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "rooms/traps/room_complete.h"
#include "run/battle_context.h"
#include "support/account_test.h"

namespace {

using engine::Json;

class BattleResultTest : public EngineTest {
protected:
    // The account has to exist before a test body runs, because CampaignRun creates a battle
    // loadout.
    BattleResultTest() { test::CreateAccount(test::Wearing()); }

    static Ref<InventoryTransaction> Loot(const char* source, Inventory delta) {
        return New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceDB::Get(source), delta);
    }
    static Ref<BattleResult> CampaignRun() {
        const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Chapter01", "1", {});
        const auto result = New<BattleResult>("Chapter01");
        // The cost is booked explicitly; a freshly constructed result does not contain it.
        result->AddCosts(*context);
        return result;
    }
};

TEST_F(BattleResultTest, TheCostLeadsTheFirstRoomAndADeclinedRunKeepsOnlyIt) {
    const auto result = CampaignRun();
    ASSERT_EQ(result->RoomBuckets().front()->TransactionsCount(), 1);
    const auto& cost = result->RoomBuckets().front()->Transactions().front();
    EXPECT_EQ(cost->SourceOrDispenserID, ItemSourceData::CostBattleStartName);
    // Costs are kept as negative deltas, so one plain sum over the transactions gives the net
    // change.
    EXPECT_EQ(cost->Delta, (Inventory{{"Cur_Energy", -5}}));

    // Both loots have the same source, so they merge into one transaction with 100 + 200 = 300
    // Cur_Soft and the 7 Cur_XP.
    result->CompleteTransaction({Loot(ItemSourceData::RoomEndXPName, {{"Cur_Soft", 100}}),
                                 Loot(ItemSourceData::RoomEndXPName, {{"Cur_Soft", 200}, {"Cur_XP", 7}})});
    EXPECT_EQ(result->Transactions(), (Inventory{{"Cur_Energy", -5}, {"Cur_Soft", 300}, {"Cur_XP", 7}}));
    EXPECT_EQ(result->RoomBuckets().back()->TransactionsCount(), 2) << "the cost and one merged loot";
    EXPECT_EQ(result->GetItemDelta("Cur_Soft", ItemSourceData::RoomEndXPName), 300);
    // The net of everything in the run: -5 + 300 + 7.
    EXPECT_EQ(result->GetItemDelta("", ""), 302);

    result->DeclineResume();
    // A decline takes out the loot but not the cost, so that quitting does not refund the run.
    EXPECT_EQ(result->Transactions(), (Inventory{{"Cur_Energy", -5}}));
    EXPECT_TRUE(result->DeclinedResume);
}

TEST_F(BattleResultTest, CompletingARoomRecordsEveryIndexUpToIt) {
    const auto result = New<BattleResult>("Chapter01");
    // Index 3 is completed with nothing recorded before it, so the entries 0 to 3 are filled in,
    // each with the ID given here.
    result->CompleteRoom(3, "R", 2);
    ASSERT_EQ(result->RoomsComplete().size(), 4u);
    for (const auto& room : result->RoomsComplete()) EXPECT_EQ(room->RoomID, "R");
    // A lower index than the one reached changes nothing: no entry is added, RoomIndex does not go
    // back, and the promoted count of 0 does not wipe out the 2.
    result->CompleteRoom(2, "S", 0);
    EXPECT_EQ(result->RoomsComplete().size(), 4u);
    EXPECT_EQ(result->RoomIndex, 3);
    EXPECT_EQ(result->PromotedRoomsCount, 2);
}

TEST_F(BattleResultTest, TheServerReadsExactlyItsEightKeys) {
    const auto result = CampaignRun();
    // A value that the run tracks but the server does not take; it must not turn up among the
    // keys.
    result->TotalHealed = 12;
    const Json payload =
        Json::Parse(New<QuorRPC::Command::BattleComplete>(engine::Value::Of(*result))->GetPayload(0, "")).At("payload");
    std::vector<std::string> keys;
    for (const auto& member : payload.Members()) keys.push_back(member.first);
    // ElementsAre compares the order as well, so moving a key fails the test just as adding or
    // losing one does.
    EXPECT_THAT(keys, testing::ElementsAre("m_LevelUpAbilityIDs", "chapter", "room_index", "promoted_rooms",
                                           "transactions", "AdReshuffleCount", "ZonesWaveAnalyticsData", "payload_ts"));
    const Json& transactions = payload.At("transactions");
    ASSERT_EQ(transactions.Items().size(), 1u);
    EXPECT_EQ(transactions.Items()[0].At("src").AsString(), "Battle");
    EXPECT_EQ(transactions.Items()[0].At("delta").At("Cur_Energy").AsInt64(), -5);
}

TEST_F(BattleResultTest, TheStoredFormForgetsADeclineAndReadsBackTheRest) {
    const auto result = CampaignRun();
    result->CompleteRoom(1, "R", 0);
    result->DeclineResume();
    const auto read = engine::FromJson<Ref<BattleResult>>(engine::ToJson(*result));
    ASSERT_TRUE(read);
    // The flag is not stored, but its effect is: the transactions read back are the ones left
    // after the decline.
    EXPECT_FALSE(read->DeclinedResume);
    EXPECT_EQ(read->Transactions(), result->Transactions());
    // Completing index 1 made two entries, for rooms 0 and 1.
    EXPECT_EQ(read->RoomsComplete().size(), 2u);
    EXPECT_EQ(read->RoomIndex, 1);
}

TEST_F(BattleResultTest, StatusWords) {
    // As many revives as deaths reads as cleared, and one death more as died. One revive without a
    // death cannot happen and gives error, and so do two revives, even with two deaths to match.
    struct Case {
        int Deaths, Revives;
        const char* Word;
    };
    for (const Case& c : {Case{0, 0, "cleared_no_revive"}, Case{0, 1, "error"}, Case{1, 1, "cleared_with_revive"},
                          Case{1, 0, "died_no_revive"}, Case{2, 1, "died_with_revive"}, Case{2, 2, "error"}}) {
        BattleResult result("Chapter01");
        result.DeathCount = c.Deaths;
        result.ReviveCount = c.Revives;
        EXPECT_EQ(result.GetAnalyticsStatusString(), c.Word) << c.Deaths << " deaths, " << c.Revives << " revives";
    }
    BattleResult quit("Chapter01");
    quit.SetQuit();
    EXPECT_EQ(quit.GetAnalyticsStatusString(), "quit");
    EXPECT_EQ(BattleResult("Chapter01").GetEventAnalyticsStatusString(), "cleared") << "an event run played out";
}

} // namespace
