/*
 * Tests how loot is drawn from weighted tables, along with the requirements, filters and item sets
 * behind it. The fixture seeds the random generator, and Load puts a test's rows beside a fixed
 * filter and two requirements. Pull draws payouts, which Payouts writes out as text, while
 * GetProbabilities and GetAllPossibleItems walk the same rows without drawing. The tests hold
 * these views against each other and against numbers worked out by hand. Later tests evaluate
 * requirements against an account, list gear through filters and expand nested sets.
 */
#include "account/account_progress.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "items/loot/item_table.h"
#include "items/loot/item_table_requirement.h"
#include "items/sets/filtered_item.h"
#include "items/sets/item_set.h"
#include "meta/gear/gear_data.h"
#include "support/item_test.h"

namespace {

using test::ThrowsText;
using testing::ElementsAre;
using testing::Pair;

class LootTest : public EngineTest {
protected:
    // A fixed seed repeats the same draws in each run, so the frequency test can't fail now and
    // then by chance.
    LootTest() { engine::Random::InitState(7); }

    // Low and Guild share the group Never. With the default context Low passes and Guild fails; a
    // loot row that names the group needs both, so it is not paid.
    static void Load(const std::string& rows) {
        test::LoadStarterTables({{"ItemTableData", test::LootColumns + rows},
                                 {"FilteredItemData", test::FilterColumns + "TopUp,MaxLimit,M,,"},
                                 {"ItemTableRequirementData", test::RequirementColumns + R"(
                                     Low,Never,PlayerLevelRange,0,5,
                                     Guild,Never,PlayerInGuild,,,)"}});
    }

    /// Every payout in order, as "item*quantity@root row".
    static std::string Payouts(std::string_view table, int slots, int rolls) {
        // RootRow is the row of the outermost table, so a payout from a nested table carries the
        // outer row's ID.
        const ItemTablePullResult result = ItemTable(table).Pull(slots, rolls, {});
        std::string text;
        for (const auto& pull : result.UniquePulls()) {
            text += Format("{0}*{1}@{2} ", pull->ItemID(), pull->UniqueQuantity, pull->GetSource()->RootRow->ID());
        }
        return text;
    }
};

TEST_F(LootTest, SlotsRollsAndFlagsDecideThePayouts) {
    // Of the three flags after the requirement, the first makes a row guaranteed, the second lets
    // it be drawn at random, and the third bars it once its item has been won.
    Load(R"(r,Random,T,Item,A,,F,T,F,2,2,1
        g1,Three,T,Item,A,,T,F,F,1,0,1
        g2,Three,T,Item,B,,T,F,F,0,9,0
        g3,Three,T,Item,C,,T,F,F,2,0,0
        r4,Three,T,Item,D,,F,T,F,1,1,1
        plain,UniqueFirst,T,Item,A,,T,F,F,1,1,1
        u1,UniqueFirst,T,Item,A,,T,F,T,5,5,1
        u2,UniqueFirst,T,Item,A,,T,F,T,9,9,1
        off,Gated,F,Item,A,,T,T,F,1,1,1
        group,Gated,T,Item,B,Never,T,T,F,1,1,1
        single,Gated,T,Item,C,Low,T,F,F,1,1,1
        n,Nested,T,Table,Random,,F,T,F,3,3,1
        free,Free,T,Table,Gated,,F,T,F,0,0,1)");
    // In Three the guaranteed rows are paid even with one roll, while the random r4 takes a fourth
    // roll and a slot. Without slots the fourth roll starts again at g1. A range with 0 at either
    // end pays its first number: 1,0 gives 1, 0,9 gives 0 and 2,0 gives 2.
    const struct {
        const char* Table;
        int Slots;
        int Rolls;
        const char* Expected;
    } cases[] = {
        {"Random", 1, 3, "A*2@r A*2@r A*2@r "},
        {"Three", 4, 1, "A*1@g1 B*0@g2 C*2@g3 "},
        {"Three", 4, 4, "A*1@g1 B*0@g2 C*2@g3 D*1@r4 "},
        {"Three", 0, 4, "A*1@g1 B*0@g2 C*2@g3 A*1@g1 "},
        // The second unique row fails, and still costs its roll.
        {"UniqueFirst", 1, 3, "A*5@u1 A*1@plain "},
        {"Gated", 3, 1, "C*1@single "},
        // The nested table costs three rolls, and the fourth keeps the outer row as its root.
        {"Nested", 1, 4, "A*2@n A*2@n "},
        // A nested table that costs no rolls is charged one, or the second slot would be sought for ever.
        {"Free", 2, 2, "C*1@free C*1@free "},
    };
    for (const auto& c : cases) EXPECT_EQ(Payouts(c.Table, c.Slots, c.Rolls), c.Expected) << c.Table;

    const ItemTablePullResult merged = ItemTable("Random").Pull(1, 3, {});
    // Three payouts of two A merge into one entry, which shows the quantity of a single payout and
    // the sum in brackets.
    ASSERT_EQ(merged.Count(), 1);
    EXPECT_EQ(merged.GetPull(0)->ToString(), "{ A, 2 (6) }");
    // Random has no guaranteed row, so without a slot nothing can be paid, and that throws instead
    // of giving an empty result.
    EXPECT_THAT([] { Payouts("Random", 0, 1); }, ThrowsText("Couldn't pull an item from Result"));
    EXPECT_THAT([] { Payouts("Absent", 1, 1); }, ThrowsText("TableID not found: Absent"));
}

TEST_F(LootTest, ANestedUniqueRowAvoidsWhatTheOuterTableWon) {
    Load(R"(a,Outer,T,Item,A,,T,F,F,1,1,1
        n,Outer,T,Table,Inner,,T,F,F,1,1,1
        ia,Inner,T,Item,A,,F,T,T,1,1,3
        ib,Inner,T,Item,B,,F,T,T,1,1,1)");
    // Row ia has three quarters of the inner weight, so 50 passes in a row would be out of reach
    // if the A already won were not avoided.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Payouts("Outer", 2, 2), "A*1@a B*1@n ");
}

TEST_F(LootTest, AMaxLimitFilterGivesWhatThereIsRoomFor) {
    Load("f,Filter,T,FilteredItem,TopUp,,F,T,F,2,2,1");
    test::CreateAccount({{"M", 1}});
    for (const auto& [held, expected] : {std::pair{1, "M*10@f "}, {17, "M*6@f "}, {20, ""}}) {
        // Writes the held count straight into the account's inventory, so one account serves all
        // three cases. At 20 the filter gives nothing, and the pull comes back empty without an
        // error.
        const_cast<Inventory&>(QuorAccount::Inventory()->Counts())["M"] = held;
        EXPECT_EQ(Payouts("Filter", 1, 1), expected);
    }
}

TEST_F(LootTest, FrequenciesAgreeWithTheChancesShown) {
    Load(R"(a,Flat,T,Item,A,,F,T,F,1,3,70
        b,Flat,T,Item,B,,F,T,F,1,1,25
        c,Flat,T,Item,C,,F,T,F,1,1,5
        d,Flat,T,Item,D,Never,F,T,F,1,1,100)");
    constexpr int pulls = 100'000;
    Inventory wins;
    std::set<int> quantities;
    for (int i = 0; i < pulls; ++i) {
        const auto pull = ItemTable("Flat").Pull(1, 1, {}).GetPull(0);
        wins.Increase(pull->ItemID(), 1);
        quantities.insert(pull->UniqueQuantity);
    }

    ItemChances chances;
    ItemTable("Flat").GetProbabilities({}, chances);
    // Row d fails its requirement and is left out altogether; if its weight of 100 counted, A's
    // chance would fall from 0.7 to 0.35.
    ASSERT_EQ(chances.size(), 3u);
    for (const auto& [id, chance] : chances) {
        // Allows four standard deviations of a binomial count. For A that is 4 * sqrt(100000 * 0.7
        // * 0.3), about 580 wins around 70000.
        EXPECT_NEAR(wins.Quantity(id), chance * pulls, 4 * std::sqrt(pulls * chance * (1 - chance))) << id;
    }
    // Only row a pays more than one, so its range of 1 to 3 includes both ends.
    EXPECT_THAT(quantities, ElementsAre(1, 2, 3));
}

TEST_F(LootTest, ChancesAndRangesCombineOverRows) {
    Load(R"(g,Mixed,T,Item,G,,T,F,F,1,3,9
        g2,Mixed,T,Item,G,,F,T,F,5,0,0
        a,Mixed,T,Item,A,,F,T,F,1,1,1
        n,Mixed,T,Table,Inner,,F,T,F,1,1,1
        off,Mixed,F,Item,Off,,F,T,F,1,1,5
        ia,Inner,T,Item,A,,F,T,F,2,2,1
        ib,Inner,T,Item,B,,F,T,F,1,1,1)");
    ItemChances chances;
    ItemRanges ranges;
    ItemTable("Mixed").GetProbabilities({}, chances);
    ItemTable("Mixed").GetAllPossibleItems({}, ranges);
    // A comes from its own row at 1/2 and through Inner at 1/2 * 1/2. The two combine as
    // independent chances: 1 - 0.5 * 0.75 = 0.625. A disabled row stays in the list with chance 0.
    EXPECT_THAT(chances, ElementsAre(Pair("G", 1), Pair("A", 0.625), Pair("B", 0.25), Pair("Off", 0)));
    // Ranges of the same item add up: G has 1 to 3 from one row and a flat 5 from the other, A has
    // 1 and 2.
    EXPECT_EQ(ranges.at("G"), MinMax(6, 8));
    EXPECT_EQ(ranges.at("A"), MinMax(3));
}

TEST_F(LootTest, ATableThatContainsItselfIsAnError) {
    Load("ping,Ping,T,Table,Pong,,T,F,F,1,1,1\npong,Pong,T,Table,Ping,,T,F,F,1,1,1");
    ItemChances chances;
    ItemRanges ranges;
    // Each of the three walks recurses into nested tables by itself, so each has to notice the
    // loop or it would never end.
    EXPECT_THAT([] { Payouts("Ping", 1, 1); }, ThrowsText("Row 'ping' contains itself"));
    EXPECT_THAT([&] { ItemTable("Ping").GetProbabilities({}, chances); }, ThrowsText("contains itself"));
    EXPECT_THAT([&] { ItemTable("Ping").GetAllPossibleItems({}, ranges); }, ThrowsText("contains itself"));
}

TEST_F(LootTest, GeneratedRowsResolveTheirOwnRequirements) {
    Load("a,Old,T,Item,A,Never,F,T,F,1,1,1");
    // The empty last argument clears the copy's requirement. The source row must keep its own,
    // since it remains in the loaded table.
    const auto copy = ItemTableData::DuplicateAndSetTableID(ItemTableDB::Get("a"), "b", "New", "");
    EXPECT_TRUE(Is<ItemTableDataItem>(copy));
    EXPECT_FALSE(copy->HasRequirements());
    EXPECT_TRUE(ItemTableDB::Get("a")->HasRequirements());
    EXPECT_FALSE(ItemTableDataItem::CreateGuaranteedItem("c", "New", "A", 2, "Guild")->RequirementsMet({}));
}

TEST_F(LootTest, RequirementsReadTheAccount) {
    test::LoadStarterTables({{"ItemTableRequirementData", test::RequirementColumns + R"(
        Holds,,HasKey,K,T,
        Lacks,,HasKey,K,F,
        Exactly2,,HasKeyCount,K,,2
        Below2,,HasKeyCount,K,LesserThan,2
        Room3,,ChapterComplete,Chapter01,3,
        Cleared,,ChapterComplete,Chapter01,,
        AtFirst,,CurrentChapter,Chapter01,,
        FirstDay,,DaysSinceInstall,0,0,
        Tavorin,,IsTavorin,T,,
        Levels,,PlayerLevelRange,2,4,)"}});
    const auto passing = [](int level) {
        std::string ids;
        for (const auto& row : ItemTableRequirementDB::GetValues()) {
            if (row->Evaluate({.PlayerLevel = level})) ids += row->ID() + " ";
        }
        return ids;
    };
    EXPECT_FALSE(ItemTableRequirementDB::Get("FirstDay")->Evaluate({}));

    test::CreateAccount({{"K", 2}});
    QuorAccount::Progress()->RecordRun("Chapter01", 3);
    // Level 4 is the upper end of 2 to 4 and still counts. Cleared names no number, so the 3 that
    // satisfies Room3 isn't enough for it.
    EXPECT_EQ(passing(4), "Holds Exactly2 Room3 AtFirst FirstDay Tavorin Levels ");

    QuorAccount::Progress()->RecordRun("Chapter01", 99);
    engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::hours(24));
    // The longer run clears the chapter, which also ends its time as the current one, and the
    // day's step of the clock ends FirstDay.
    EXPECT_EQ(passing(5), "Holds Exactly2 Room3 Cleared Tavorin ");
}

TEST_F(LootTest, GearRequirementsCountTheRowsOfASlotThatTheAccountHolds) {
    test::LoadStarterTables({{"ItemTableRequirementData", test::RequirementColumns + R"(
        AnyRing,,HasGearSlot,Ring,,
        TwoRings,,HasGearSlotCount,Ring,GreaterThanEqual,2
        NoAmulet,,HasGearSlotCount,Amulet,,0)"}});
    const auto passing = [] {
        std::string ids;
        for (const auto& row : ItemTableRequirementDB::GetValues()) {
            if (row->Evaluate({})) ids += row->ID() + " ";
        }
        return ids;
    };
    // This includes NoAmulet, though it asks for a count of zero.
    EXPECT_EQ(passing(), "") << "without an account inventory none holds";
    test::CreateAccount({{"Rng_Band_C", 2}, {"Wpn_Pistol_Default", 1}});
    EXPECT_EQ(passing(), "AnyRing NoAmulet ") << "one ring row held twice is one row";
    test::CreateAccount({{"Rng_Band_C", 1}, {"Rng_Band_U", 1}});
    EXPECT_EQ(passing(), "AnyRing TwoRings NoAmulet ");
}

TEST_F(LootTest, AGearFilterListsTheGearOfItsSlotRarityAndFilterInTableOrder) {
    test::LoadStarterTables({{"FilteredItemData", test::FilterColumns + R"(
        CommonRings,Gear,Ring,Common,
        Weapons,Gear,None,,Weapon
        Any,Gear,None,,)"}});
    const auto listed = [](std::string_view filter) {
        ItemRanges items;
        FilteredItemDB::Get(filter)->GetItems(items);
        std::string ids;
        for (const auto& [id, range] : items) ids += id + " ";
        return ids;
    };
    EXPECT_EQ(listed("CommonRings"), "Rng_Band_C ");
    // The 38 characters cover two full IDs and the start of a third, enough to show the order
    // without listing each weapon.
    EXPECT_EQ(listed("Weapons").substr(0, 38), "Wpn_Pistol_Default Wpn_Pistol_U Wpn_Pi");
    EXPECT_EQ(listed("Weapons").find("Bpk_"), std::string::npos);
    // Each ID is followed by one space, so the spaces count the rows listed.
    EXPECT_EQ(std::ranges::count(listed("Any"), ' '), GearDB::GetCount());
}

TEST_F(LootTest, SetsNestMultiplyAndSaturate) {
    test::LoadTables({{"ItemSetData", test::SetColumns + R"(
        Five,Pair,A,5
        One,Pair,A,1
        Blank,Pair,,9
        Pair,Other,B,1
        Thrice,,Five,3
        Twice,,Pair,2
        Huge,,Five,2000000000
        Loop,Ring,Ring,1)"}});
    // Stale must vanish, because a lookup replaces what the inventory held. Pair gives 5 + 1 = 6,
    // and Thrice gives 3 * 5 = 15. Twice finds the set Pair before the row of that ID, so it gives
    // 2 * 6 = 12 A and no B. Huge would be 5 * 2000000000 and stops at INT32_MAX.
    Inventory items{{"Stale", 1}};
    for (const auto& [set, count] : {std::pair{"Pair", 6}, {"Thrice", 15}, {"Twice", 12}, {"Huge", INT32_MAX}}) {
        EXPECT_TRUE(ItemSetDB::TryGetItems(set, items));
        EXPECT_EQ(items, (Inventory{{"A", count}})) << set;
    }
    EXPECT_FALSE(ItemSetDB::TryGetItems("", items));
    EXPECT_TRUE(items.empty());

    IItemSet::ItemsByRow byRow;
    ItemSetDB::GetItemSet("Pair")->GetItems(byRow);
    // Blank names no item and gets no entry, so only Five and One remain.
    EXPECT_EQ(byRow.size(), 2u);
    EXPECT_THAT([&] { ItemSetDB::TryGetItems("Ring", items); }, ThrowsText("Row 'Loop' contains itself"));
    EXPECT_EQ(ItemSetDB::GetTalentUpgradeCostDataID(*ItemSetDB::Get("One"), 3, 1), "One03TalUpCst1");
}

} // namespace
