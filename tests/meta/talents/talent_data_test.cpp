/*
 * Loads small sheet texts together with the starter tables and checks the rows that talents derive
 * from them: upgrade dispensers with their costs and rewards, completion dispensers with claim
 * keys, and the chapter where a piece is found. The derived rows are looked up by composed IDs, so
 * the tests pin the naming as well as the content. Tables must be loaded before any lookup in a
 * test. The last test instead validates faulty rows and reads the report.
 */
#include "meta/talents/talent_data.h"

#include "items/dispensers/item_dispenser_summary.h"
#include "items/keys/key_data.h"
#include "run/chapters/chapter_data.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using TalentDataTest = EngineTest;

// One piece with levels up to 5, priced by two equations that differ in Factorialize: coins are
// taken per level, shards are summed over the levels.
const test::SheetTexts PIECE_SHEETS = {
    {"TalentSetData", "ID,Location,CompleteDispenserID\nRelicA,Highlands,Relic_Orvane_Reward"},
    {"TalentData", R"(ID,TalentSetID,EquationCostGroupID,UpgradeLevels
        Short,RelicA,Cost,5)"},
    {"EquationData", "ID,Source\nCoins,100*level\nShards,level"},
    {"EquationCostData", R"(ID,GroupID,ItemID,EquationID,Factorialize
        CostCoins,Cost,Cur_Soft,Coins,F
        CostShards,Cost,Cur_Talent,Shards,T)"},
};

// A missing set is recorded as a failure that names the ID, and the empty inventory returned then
// fails the caller's comparison too.
Inventory CostOf(const std::string& id) {
    Inventory cost;
    EXPECT_TRUE(ItemSetDB::TryGetItems(id, cost)) << id;
    return cost;
}

TEST_F(TalentDataTest, UpgradeRowsExistForEveryLevelFromTwoWrittenWithTwoDigits) {
    test::LoadStarterTables(PIECE_SHEETS);
    const auto piece = TalentDB::Get("Short");
    // A found piece already stands at level 1, so no upgrade leads there. Level 6 lies past the
    // UpgradeLevels of 5.
    EXPECT_FALSE(piece->GetUpgradeDispenser(1));
    EXPECT_FALSE(ItemDispenserDB::Contains("Short01TalUpDsp"));
    EXPECT_FALSE(piece->GetUpgradeDispenser(6));
    for (const char* level : {"02", "03", "04", "05"}) {
        const std::string id = Concat("Short", level, "TalUpDsp");
        const auto dispenser = ItemDispenserDB::GetOrDefault(id);
        ASSERT_TRUE(dispenser) << id;
        EXPECT_TRUE(dispenser->AllowRPC());
        EXPECT_EQ(dispenser->SourceID(), "TalentUpgrade");
        EXPECT_EQ(dispenser->CostItemSetID(), Concat("Short", level, "TalUpCst"));
        Inventory reward;
        ASSERT_TRUE(ItemSetDB::TryGetItems(Concat("Short", level, "TalUpRwrd"), reward));
        // The reward is one more of the piece itself, since the number held is the piece's level.
        EXPECT_EQ(reward, (Inventory{{"Short", 1}}));
    }
    EXPECT_EQ(piece->GetUpgradeDispenser(2)->ID(), "Short02TalUpDsp");

    // A summed equation gives its own value at level 2 and the running total from 2 after.
    EXPECT_EQ(CostOf("Short02TalUpCst"), (Inventory{{"Cur_Soft", 200}, {"Cur_Talent", 2}}));
    // At level 4 the coins are 100 * 4 = 400 alone, while the shards add up levels 2, 3 and 4 to
    // 9. Level 1 has no upgrade and is not part of the sum.
    EXPECT_EQ(CostOf("Short04TalUpCst"), (Inventory{{"Cur_Soft", 400}, {"Cur_Talent", 2 + 3 + 4}}));
}

TEST_F(TalentDataTest, EveryRelicGetsItsCompletionDispenserRewardsAndClaimKey) {
    test::LoadStarterTables();
    const auto relic = TalentSetDB::Get("Orvane");
    const auto dispenser = relic->ActualCompleteDispenser();
    EXPECT_EQ(dispenser->ID(), "TalDspCmplt_Orvane");
    EXPECT_TRUE(dispenser->AllowRPC());
    EXPECT_EQ(dispenser->SourceID(), "TalentSetComplete");
    EXPECT_FALSE(dispenser->HasCost());
    // The same rewards as the reference dispenser.
    Inventory reference;
    Inventory rewards;
    // Both dispensers are flattened to their minimum values, which gives two plain inventories
    // that can be compared.
    ItemDispenserDB::Get("Relic_Orvane_Reward")->GetSummary(false)->FlattenItemsToMinValue(reference);
    dispenser->GetSummary(false)->FlattenItemsToMinValue(rewards);
    EXPECT_EQ(rewards, reference);
    // Two empty inventories would be equal as well, so the comparison above needs this to mean
    // something.
    EXPECT_FALSE(rewards.empty());
    EXPECT_TRUE(KeyDB::Contains("TalDspUsed_Orvane"));
    EXPECT_EQ(CountOf(TalentDB::GetCollection("Orvane")->List()), 5);
}

TEST_F(TalentDataTest, AReferenceTableIsCopiedIntoTheRelicsOwnTable) {
    test::LoadStarterTables({{"TalentSetData", "ID,Location,CompleteDispenserID\nRelicT,Highlands,Drops_Boss"}});
    // The cast gives null for a dispenser that is not a table, and the assertion then stops the
    // test before it is used.
    const auto dispenser = Cast<ItemDispenserDataTable>(TalentSetDB::Get("RelicT")->ActualCompleteDispenser());
    ASSERT_TRUE(dispenser);
    // The table's ID starts with the relic's own ID, which keeps the copies of two relics apart.
    EXPECT_EQ(dispenser->TableID(), "RelicTTalSetCmpltRwrd");
    EXPECT_EQ(CountOf(ItemTableDB::GetCollection("RelicTTalSetCmpltRwrd")->List()),
              CountOf(ItemTableDB::GetCollection("Loot_Boss")->List()));
}

TEST_F(TalentDataTest, APieceKnowsTheFirstCampaignsChapterWhosePuzzlesDropIt) {
    // The first chapter's puzzle room drops the piece, as the second's do; nothing drops the other.
    test::LoadStarterTables({
        {"TalentSetData", "ID,Location,CompleteDispenserID\nRelicA,Highlands,Relic_Orvane_Reward"},
        {"TalentData", "ID,TalentSetID,EquationCostGroupID\nDropped,RelicA,TalentCost\nNowhere,RelicA,TalentCost"},
        {"ItemDispenserData", R"(ID,Type,CostItemSetID,SourceID,Variable01,Variable02,Variable03,Variable04
            CheatMobDrops,Item,,Cheat,Cur_Soft,1000,,
            Ad_Revive,Item,,Battle,Cur_Revive,0,,
            Ad_Reshuffle,Item,,NpcMasterAd,Key_Reshuffle,1,,
            Calendar_Reward,Item,,Calendar,Cur_Hard,10,,
            Relic_Orvane_Reward,Item,,Battle,Cur_Hard,5,,
            Drops_Room,Item,,Battle,Cur_Hard,5,,
            Drops_Mob,Item,,Battle,Cur_Hard,5,,
            Drops_Boss,Item,,Battle,Cur_Hard,5,,
            Drops_PuzzleOrvane,Item,,Battle,Dropped,1,,)"},
    });
    Ref<ChapterData> chapter;
    // Only Drops_PuzzleOrvane gives the piece called Dropped. Where several chapters drop a piece,
    // the first one is the answer.
    ASSERT_TRUE(TalentDB::Get("Dropped")->TryGetFoundInChapterData(chapter));
    EXPECT_EQ(chapter->ID(), "Chapter01");
    // The variable was filled by the lookup before, so the returned value is what tells that
    // nothing was found.
    EXPECT_FALSE(TalentDB::Get("Nowhere")->TryGetFoundInChapterData(chapter));
    EXPECT_TRUE(TalentDB::Get("Nowhere")->FoundInChapterID().empty());
}

TEST_F(TalentDataTest, EveryShippedPieceIsFoundInAChapterOfItsRelicsPlace) {
    // A piece that no puzzle room drops can never be owned; each is found where its relic belongs.
    test::LoadStarterTables({});
    // The lookup below uses at(), which throws for a relic that is not listed, so a newly shipped
    // relic needs an entry here.
    const std::map<std::string, std::string> chapterOfRelic = {{"Orvane", "Chapter01"}, {"Sylvan", "Chapter02"}};
    int pieces = 0;
    for (const Ref<TalentData>& piece : TalentDB::GetValues()) {
        Ref<ChapterData> chapter;
        ASSERT_TRUE(piece->TryGetFoundInChapterData(chapter)) << piece->ID();
        EXPECT_EQ(chapter->ID(), chapterOfRelic.at(piece->TalentSet()->ID())) << piece->ID();
        ++pieces;
    }
    // Shows that the loop did visit the pieces, as an empty table would pass it unnoticed. The
    // number has to follow the shipped tables.
    EXPECT_EQ(pieces, 9);
}

TEST_F(TalentDataTest, ValidationNamesTheMissingRelicEquationsAndLevelLimits) {
    // Each talent row carries one fault: an unknown relic, an unknown cost group, and level limits
    // of 1 and 31, one step outside the range of 2 to 30 at either end. Validation returns its
    // findings as one text, so a single run shows them all.
    const std::string report = test::ValidateTables({
        {"TalentSetData", "ID,Location,CompleteDispenserID\nRelicA,Highlands,Reward"},
        {"TalentData", R"(ID,TalentSetID,EquationCostGroupID,UpgradeLevels
            Orphan,Nobody,Cost,5
            Costless,RelicA,Nothing,5
            One,RelicA,Cost,1
            ThirtyOne,RelicA,Cost,31)"},
        {"EquationData", "ID,Source\nCoins,level"},
        {"EquationCostData", "ID,GroupID,ItemID,EquationID,Factorialize\nC,Cost,Cur_Soft,Coins,F"},
    });
    EXPECT_THAT(report, testing::HasSubstr("Can't find TalentSet with ID: Nobody"));
    EXPECT_THAT(report, testing::HasSubstr("Can't find EquationCostData GroupID Nothing"));
    EXPECT_THAT(report, testing::HasSubstr("[One,UpgradeLevels]"));
    EXPECT_THAT(report, testing::HasSubstr("[ThirtyOne,UpgradeLevels]"));
    EXPECT_THAT(report, testing::HasSubstr("Min: 2 Max: 30"));
}

} // namespace
