/*
 * Checks how rooms, waves and weighted items are picked for promotion, and which table rows are
 * reported as unusable. Random values are scripted through one ScriptedRandom that a test shares
 * with the selectors it builds, so an expected pick follows from the numbers queued beforehand.
 * Where the draws are counted as well, a selector that asks for a value it does not need fails
 * even if its picks are right.
 */
#include <string>
#include <vector>

#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/promotion_random.h"
#include "combat/enemies/promotion/promotion_selection.h"
#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/scripted_random.h"
#include "support/tables.h"

namespace {

using test::ScriptedRandom;

// Both ends are included: Rooms(0, 9) holds ten rooms, and a from above to gives an empty set.
OrderedSet<RoomIndex> Rooms(int from, int to) {
    OrderedSet<RoomIndex> rooms;
    for (int room = from; room <= to; ++room) rooms.insert(RoomIndex(room));
    return rooms;
}

std::vector<int32_t> Chosen(const OrderedSet<int32_t>& set) {
    return {set.begin(), set.end()};
}

class PromotionSelectionTest : public EngineTest {
protected:
    /// One promotion row with these room and wave limits.
    static Ref<ChapterUnitPromotionData> Row(int maxRooms, int gap, int maxWaves = 1) {
        test::LoadTables(
            {{"ChapterUnitPromotionData",
              Format("ID,MaxRooms,MinRoomsBetweenPromotions,MaxWaves\nRow,{0},{1},{2}", maxRooms, gap, maxWaves)}});
        return ChapterUnitPromotionDataDB::Get("Row");
    }

    // The fixture is built anew for a test, so ValueDraws starts at 0 there; within a test the
    // selectors draw from the same script.
    const Ref<ScriptedRandom> m_Random = New<ScriptedRandom>();
};

TEST_F(PromotionSelectionTest, RoomsAreForcedWhenTheRoomsLeftAreOnlyJustEnough) {
    // A room is forced once the rooms left equal (still needed - 1) × (gap + 1) + 1. With 3 needed
    // and no gap that is 3, so rooms 0 to 6 cost seven failed draws and 7, 8 and 9 cost none. In
    // the last case room 0 wins, room 1 is skipped, room 2 loses on the 1 and room 3 wins: three
    // draws.
    const struct {
        int maxRooms, gap;
        std::vector<float> draws;
        std::vector<int32_t> chosen;
        int valueDraws;
    } cases[] = {
        // Every draw fails: room 5 is forced ((3 - 1) × 2 + 1 = 5 rooms left), then 7 and 9, skipping their neighbours.
        {3, 1, {}, {5, 7, 9}, 5},
        {3, 0, {}, {7, 8, 9}, 7},
        {0, 1, {}, {}, 0},
        // A won draw takes room 0, and a gap of 1 skips room 1 without a draw.
        {1, 1, {0}, {0}, 1},
        {2, 1, {0, 1, 0}, {0, 3}, 3},
    };
    for (const auto& c : cases) {
        // The generator outlives a case, so a value left in the script would shift the draws of
        // the next one.
        m_Random->Values.assign(c.draws.begin(), c.draws.end());
        m_Random->ValueDraws = 0;
        const RoomSelectionContext context(Rooms(0, 9), Row(c.maxRooms, c.gap));
        EXPECT_EQ(Chosen(RandomRoomSelector(m_Random).Select(&context)), c.chosen) << c.maxRooms << " gap " << c.gap;
        EXPECT_EQ(m_Random->ValueDraws, c.valueDraws) << c.maxRooms << " gap " << c.gap;
    }
}

TEST_F(PromotionSelectionTest, BadArgumentsAreRefusedByName) {
    EXPECT_THROW(RoomIndex(-1), engine::OutOfRangeException);
    EXPECT_THROW(RandomRoomSelector(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(RandomRoomSelector(m_Random).Select(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(RoomSelectionContext({}, nullptr), engine::ArgumentNullException);
    EXPECT_THROW(MultipleWaveSelector(m_Random, 0), engine::OutOfRangeException);
    // The lower end may not exceed the upper one, and the upper end belongs to the range.
    EXPECT_THROW(Range(2, 1), engine::OutOfRangeException);
    EXPECT_TRUE(Range(1, 3).IsInRange(3));
    EXPECT_FALSE(Range(1, 3).IsInRange(0));
    EXPECT_EQ(GetPromotableRooms(Rooms(2, 4)), "2,3,4");
    EXPECT_EQ(GetPromotableRooms({}), "");
}

TEST_F(PromotionSelectionTest, WavesAreDrawnOncePerRoomAndOneWaveRoomsAlwaysPromote) {
    MultipleWaveSelector one(m_Random, 1);
    EXPECT_TRUE(one.CanPromoteWave({.RoomIndex = 0, .CurrentWave = 1, .TotalWaveCount = 1}));
    EXPECT_EQ(m_Random->ValueDraws, 0) << "a room of one wave draws nothing";

    // Three waves, one to pick: 0.5 fails 1/3 and 1/2, and the last wave is sure at 1/1.
    m_Random->Values = {0.5f, 0.5f, 0.5f};
    std::vector<bool> accepted;
    for (int wave = 1; wave <= 3; ++wave)
        accepted.push_back(one.CanPromoteWave({.RoomIndex = 2, .CurrentWave = wave, .TotalWaveCount = 3}));
    EXPECT_EQ(accepted, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m_Random->ValueDraws, 3) << "the room's waves are drawn at its first wave end only";

    // Five picks for three waves make the chance at least 1 at each wave, so even 0.99 passes.
    MultipleWaveSelector all(m_Random, 5);
    m_Random->Values = {0.99f, 0.99f, 0.99f};
    for (int wave = 1; wave <= 3; ++wave)
        EXPECT_TRUE(all.CanPromoteWave({.RoomIndex = 4, .CurrentWave = wave, .TotalWaveCount = 3})) << wave;
    // Room 5 fails 1/2 on 0.9 and is then sure at 1/1. Had the answers of room 2 been reused, its
    // second wave would be refused.
    m_Random->Values = {0.9f, 0.1f};
    EXPECT_FALSE(one.CanPromoteWave({.RoomIndex = 5, .CurrentWave = 1, .TotalWaveCount = 2}))
        << "a new room draws anew";
    EXPECT_TRUE(one.CanPromoteWave({.RoomIndex = 5, .CurrentWave = 2, .TotalWaveCount = 2}));
}

/// An item of a weighted list.
class Weighted : public IWeightedItem {
public:
    Weighted(std::string name, int weight) : Name(std::move(name)), m_Weight(weight) {}
    int Weight() const override { return m_Weight; }
    std::string Name;

private:
    int m_Weight;
};

// Items are ordered by weight, equal ones as given, and a roll takes the first whose running total
// reaches it. The totals are 0 for first, 0 for second and 5 for heavy, so a roll of 0 stops at
// first, 1 to 5 stop at heavy, and second is not reached.
TEST_F(PromotionSelectionTest, TheWeightedListFavoursTheLightestOnARollOfNothing) {
    const auto first = New<Weighted>("first", 0);
    const auto second = New<Weighted>("second", 0);
    const auto heavy = New<Weighted>("heavy", 5);
    WeightedRandomList<Weighted> list({heavy, first, second}, m_Random);
    std::vector<std::string> drawn;
    for (int roll = 0; roll <= 5; ++roll) {
        // One roll serves one Get, which leaves the item in the list: heavy comes up five times
        // and can still be removed afterwards.
        m_Random->Ranges = {roll};
        drawn.push_back(list.Get()->Name);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"first", "heavy", "heavy", "heavy", "heavy", "heavy"}));
    EXPECT_TRUE(list.Remove(heavy));
    EXPECT_FALSE(list.Remove(heavy));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(WeightedRandomList<Weighted>({}, m_Random), engine::InvalidOperationException);
}

TEST_F(PromotionSelectionTest, RowsThatWouldFailARunAreReportedByRowAndField) {
    // The promotion rows other than Sound break one rule apiece. TwoOfOne points at the set Twice,
    // whose rows P1 and P2 are both of type Gnasher, and Bad has a minimum population of 2 over a
    // maximum of 1.
    const std::string report = test::ValidateTables(
        {{"ChapterUnitPromotionData",
          "ID,AffixSetID,PackSelectionSetID,PromotionConfigDataID,MaxWaves,MinAffixPerPack,MaxAffixPerPack\n"
          "NoWaves,Set,Packs,Config,0,0,0\nNoAffixes,None,Packs,Config,1,0,0\nMinAbove,Set,Packs,Config,1,2,1\n"
          "TwoOfOne,Set,Twice,Config,1,0,0\nSound,Set,Packs,Config,1,1,2"},
         {"AffixStatData", "ID\nS"},
         {"AffixData", "ID,StatsID\nA,S"},
         {"AffixSetData", "ID,SetID,AffixID,Weight\nR,Set,A,1"},
         {"UnitPackSelectionData",
          "ID,MinPopulation,MaxPopulation,UnitType\nP1,1,2,Gnasher\nP2,1,1,Gnasher\n"
          "Bad,2,1,Gnasher\nNoType,1,1,"},
         {"UnitPackSelectionSetData", "ID,SetID,UnitTypeSelectionID\nA,Packs,P1\nB,Twice,P1\nC,Twice,P2"},
         {"PromotionConfigData", "ID,PromotionAssetName\nConfig,Promo\nNoAsset,"}});
    for (const char* expected :
         {"NoWaves", "MaxWaves 0 must be at least 1", "NoAffixes", "AffixSetID None names no affixes", "MinAbove",
          "MinAffixPerPack 2 can not be larger than MaxAffixPerPack 1", "TwoOfOne",
          "has two pack rows of unit type Gnasher", "max population can be less than min population!",
          "Unit type can not be null or empty!", "asset name can not be null"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    // Sound is the control: its 1 to 2 affixes and its references hold, so its name may not turn
    // up anywhere in the text.
    EXPECT_EQ(report.find("Sound"), std::string::npos) << report;
}

} // namespace
