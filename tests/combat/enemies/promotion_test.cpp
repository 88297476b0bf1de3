/*
 * Follows a promotion from choosing packs and affixes to the changes it makes on spawned units.
 * The selectors turn table rows and scripted random numbers into packs and affix lists;
 * SOUnitPromotion then applies a configuration and its affixes to units and returns a handler that
 * represents the pack. The tests read the outcome from the units' health, stats and size, from the
 * handler's name and index, and from a count of routed promotion messages. Health and radius must
 * be read before promoting, since the promotion changes both.
 */
#include <string>
#include <vector>

#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/promotion_random.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/enemies/promotion/unit_pack_selection.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/services/director.h"
#include "data/requirements/requirement_base.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/scripted_random.h"

namespace {

using test::ScriptedRandom;

// The tables refer to each other by ID, and the expected numbers come from them: 60 health from
// EliteStats, 40 from Big and 10 from Small. Big names Small as its child affix. The set Elites
// lists AfterBig before Big at equal weight, which decides what a given roll draws. Pack_Brood
// sets a population of 0 to 0 for its type in place of the promotion row's 1 to 3.
const std::map<std::string, std::string> SHEETS = {
    {"MobData",
     "ID,UnitPrefab,ModelPrefab,Property1,Property2,UltimateValue,MobType\n"
     "Brute,Mob,BruteModel,Mob,Melee,1,Brute\n"
     "Spitter,Mob,SpitterModel,Mob,Ranged,2,Spitter\n"
     "Broodmother,Broodmother,BroodmotherModel,Mob,Boss,5,Brood"},
    {"MobTypeData", "ID,TypeNameLoc\nBrute,Brute\nSpitter,Spitter\nBrood,Brood"},
    {"ChapterUnitPromotionData",
     "ID,AffixSetID,PackSelectionSetID,PromotionConfigDataID,MinAffixPerPack,MaxAffixPerPack,MinPackPerWave,"
     "MaxPackPerWave,MinPackPopulation,MaxPackPopulation,MaxWaves\n"
     "OnePack,Elites,Packs,Elite,2,2,1,1,1,3,1\n"
     "Lone,Lone,Packs,Elite,2,2,1,1,1,3,1"},
    {"UnitPackSelectionData", "ID,MinPopulation,MaxPopulation,UnitType\nPack_Brood,0,0,Brood"},
    {"UnitPackSelectionSetData", "ID,SetID,UnitTypeSelectionID\nPacks_Brood,Packs,Pack_Brood"},
    {"PromotionConfigData", "ID,PromotionAssetName,StatsID,LocName,LocPluralName\nElite,Promo,EliteStats,Elite,Elites"},
    {"AffixStatData", "ID,StatType1,StatValue1\nEliteStats,HP,60\nBigStats,HP,40\nSmallStats,HP,10"},
    {"AffixData",
     "ID,StatsID,RequirementID,ChildAffixID,LocName\n"
     "Big,BigStats,,Small,Big\nSmall,SmallStats,,,Small\nAfterBig,SmallStats,Req_AfterBig,,After"},
    {"AffixSetData", "ID,SetID,AffixID,Weight\nE_After,Elites,AfterBig,1\nE_Big,Elites,Big,1\nL_Big,Lone,Big,4"},
    {"AffixRequirementData", "ID,GroupID,Type,ReqVar01\nR_AfterBig,Req_AfterBig,HasAffix,Big"},
};

class PromotionTest : public EngineTest {
protected:
    void TearDown() override { m_Arena.TearDown(); }

    void SetUp() override {
        Director::GetOrCreate<Services::AffixLoader>();
        m_Promotion = New<SOUnitPromotion>();
        // Two colours are enough for the two packs that are alive at the same time below.
        m_Promotion->m_ColorPack = {{.m_ID = New<SOUnitPromotionColorID>(), .m_FGColor = Color::Red},
                                    {.m_ID = New<SOUnitPromotionColorID>(), .m_FGColor = Color::Blue}};
        m_Promotion->m_FXLocators.clear();
        // The count goes into this fixture's own m_Routed, so a test sees how many promotion
        // messages its calls have sent.
        BattleMessage::RegisterAction(BattleMessage::Type::OnUnitPromoted,
                                      [this](const BattleMessage::UnitPromotedData&) { ++m_Routed; });
    }

    static Ref<ChapterUnitPromotionData> Row(const std::string& id) { return ChapterUnitPromotionDataDB::Get(id); }
    static Ref<PromotionConfigData> Config() { return PromotionConfigDB::Get("Elite"); }
    // Keeps the order of the ids.
    static std::vector<Ref<AffixData>> Affixes(std::initializer_list<const char*> ids) {
        std::vector<Ref<AffixData>> affixes;
        for (const char* id : ids) affixes.push_back(AffixDataDB::Get(id));
        return affixes;
    }
    static float MaxHP(const CombatUnit& unit) { return unit.GetHealth()->GetMaxHealth(); }

    // Built before SetUp runs, so the sheets are in place by the time rows are looked up.
    test::CombatArena m_Arena{SHEETS};
    Ref<SOUnitPromotion> m_Promotion;
    const Ref<ScriptedRandom> m_Random = New<ScriptedRandom>();
    int m_Routed = 0;
};

TEST_F(PromotionTest, PacksGroupByMobTypeAndTheSmallestKeysArePromoted) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const Ref<CombatUnit> bruteA = m_Arena.SpawnMob("Brute", {2, 0, 2});
    const Ref<CombatUnit> spitter = m_Arena.SpawnMob("Spitter", {-2, 0, 2});
    const Ref<CombatUnit> brood = m_Arena.SpawnMob("Broodmother", {0, 0, 5});
    const Ref<CombatUnit> bruteB = m_Arena.SpawnMob("Brute", {3, 0, 2});
    RandomUnitPackSelector selector(Row("OnePack")->UnitPacks(), Row("OnePack"), m_Random);
    // The count, then a size for the Brutes and the Spitters (the Broodmother's row draws 0..0), then the keys.
    m_Random->Ranges = {1, 2, 1, 0};
    m_Random->Values = {0.7f, 0.3f};
    const std::vector<UnitPack> packs = selector.Select({hero, bruteA, spitter, brood, bruteB});
    EXPECT_EQ(m_Random->Draws(), 6) << "the hero has no mob row: no type, no draw";
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].MobTypeID, "Spitter") << "the pack of the smallest key";

    // The scripted count of 3 is handed out as it stands, above the row's 1 to 1, and still yields
    // two packs because the Broodmother's size is 0. The Brutes get a size of 1 this time, so
    // bruteB is left out.
    m_Random->Ranges = {3, 1, 1, 0};
    m_Random->Values = {0.7f, 0.3f};
    const std::vector<UnitPack> all = selector.Select({bruteA, spitter, brood, bruteB});
    ASSERT_EQ(all.size(), 2u) << "a size of 0 makes no pack";
    EXPECT_EQ(all[0].MobTypeID, "Spitter");
    EXPECT_EQ(all[1].Units, (std::vector<Ref<CombatUnit>>{bruteA})) << "the group cut to its size, in order";
    // A pack has at least one unit, which is why a size of 0 has to be dropped before a pack is
    // made.
    EXPECT_THROW(UnitPack("Brute", {}), engine::OutOfRangeException);
}

TEST_F(PromotionTest, AnAffixThatNeedsAnotherOnlyJoinsAfterIt) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {2, 0, 2});
    // Resolves the requirement group Req_AfterBig, whose single row asks that the unit's affixes
    // include Big.
    const auto checker = New<RequirementDataChecker>(AffixRequirementDB::Instance());
    // The first range of a case is the number of affixes wanted, and the others are rolls on the
    // weights. AfterBig and Big weigh 1 each, so the running totals are 1 and 2: a roll of 0 stops
    // at AfterBig and a roll of 2 at Big. A refused affix uses up its turn and is not tried again
    // once Big has joined, which leaves the second case with one affix.
    const struct {
        std::deque<int32_t> ranges;
        std::vector<std::string> affixes;
    } cases[] = {
        // Two to take; a roll of 2 of 0..2 draws the second row (Big), then 0 the one left.
        {{2, 2, 0}, {"Big", "AfterBig"}},
        // A roll of 0 draws AfterBig first, which fails alone; Big follows.
        {{2, 0, 0}, {"Big"}},
    };
    for (const auto& c : cases) {
        // A selector per case, so the second case cannot depend on what the first one drew.
        RandomAffixSelector selector(Row("OnePack"), checker, m_Random);
        m_Random->Ranges = c.ranges;
        std::vector<std::string> chosen;
        for (const Ref<AffixData>& affix : selector.GetAffixesForUnit(brute)) chosen.push_back(affix->ID());
        EXPECT_EQ(chosen, c.affixes);
    }
    RandomAffixSelector lone(Row("Lone"), checker, m_Random);
    // The count asks for 2, but the set Lone has a single row, so the selection ends when the list
    // runs out and not with an error.
    m_Random->Ranges = {2};
    EXPECT_EQ(lone.GetAffixesForUnit(brute).size(), 1u) << "two wanted, one row";
    EXPECT_THROW(RandomAffixSelector(nullptr, checker, m_Random), engine::ArgumentNullException);
}

TEST_F(PromotionTest, SmallUnitsGrowMore) {
    // The scale falls in a straight line from 1.65 at radius 0 to 1.1 at 0.85 and stays there for
    // larger units. Half of 0.85 gives half of the extra 0.55: 1.1 + 0.275 = 1.375.
    const struct {
        float radius, scale;
    } cases[] = {{0, 1.65f}, {0.85f, 1.1f}, {2, 1.1f}, {0.425f, 1.1f + 0.55f * 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(m_Promotion->ScaleFor(c.radius), c.scale, 1e-5f) << c.radius;
}

TEST_F(PromotionTest, APromotedUnitGetsItsStatsOnceAndIsMarked) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {2, 0, 2});
    const float hp = MaxHP(*brute);
    // Taken before the promotion, because ScaleFor expects the unscaled radius; asking with the
    // grown one would give a smaller factor.
    const float radius = brute->GetExtents().x;
    const Ref<UnitPromotionHandler> handler = m_Promotion->Promote(Config(), {brute}, Affixes({"Big"}), "Brute");
    EXPECT_TRUE(brute->HasProperties(UnitProperty::Promoted));
    // Small is Big's child affix and adds nothing to the unit promoted directly; with it the gain
    // would be 110.
    EXPECT_FLOAT_EQ(MaxHP(*brute), hp + 60 + 40) << "the configuration's stats and the affix's";
    EXPECT_EQ(brute->Stats()->GetInt(CoreUnitStat::HealthOrbWeightMin), 101);
    EXPECT_EQ(brute->Stats()->GetInt(CoreUnitStat::HealthOrbWeightMax), 103);
    EXPECT_NEAR(brute->GetExtents().x, radius * m_Promotion->ScaleFor(radius), 1e-3f);
    // At radius 0.5 the scale is 1.1 + 0.55 × (1 - 0.5 / 0.85), about 1.33.
    EXPECT_GT(m_Promotion->ScaleFor(radius), 1.2f) << "a Brute of radius 0.5 is small enough for extra scale";
    EXPECT_EQ(handler->GetName(), LocUtil::Localize("Elite") + " BRUTE") << "one unit: the configuration's name first";
    EXPECT_EQ(m_Routed, 1);

    // The unit is already promoted, so this throws, and the health check after it shows that the
    // stats were not added before the refusal.
    EXPECT_THROW(m_Promotion->PromoteAndAddTo(handler, brute, Affixes({"Big"}), false), std::exception);
    EXPECT_FLOAT_EQ(MaxHP(*brute), hp + 100) << "refused the second time";

    // With -1 in both overrides the mob's weights of 2 and 4 stay, where the first Brute ended
    // with 101 and 103. They are set before the next Promote because they are applied during it.
    m_Promotion->HealthOrbWeightMinOverride = -1;
    m_Promotion->HealthOrbWeightMaxOverride = -1;
    const Ref<CombatUnit> other = m_Arena.SpawnMob("Brute", {4, 0, 2});
    m_Promotion->Promote(Config(), {other}, Affixes({"Small"}));
    EXPECT_EQ(other->Stats()->GetInt(CoreUnitStat::HealthOrbWeightMin), 2) << "the mob's own weights";
    EXPECT_EQ(other->Stats()->GetInt(CoreUnitStat::HealthOrbWeightMax), 4);
}

TEST_F(PromotionTest, PacksReuseTheSmallestFreeIndexAndItsColour) {
    // Spawns two Brutes one unit apart and promotes them together; having more than one unit is
    // what selects the plural form of the name.
    const auto pack = [&](Vector3 at) {
        return m_Promotion->Promote(Config(),
                                    {m_Arena.SpawnMob("Brute", at), m_Arena.SpawnMob("Brute", at + Vector3{1, 0, 0})},
                                    Affixes({"Small"}), "Brute");
    };
    const Ref<UnitPromotionHandler> first = pack({-4, 0, 2});
    const Ref<UnitPromotionHandler> second = pack({0, 0, 4});
    EXPECT_EQ(first->InstanceIndex(), 0);
    EXPECT_EQ(second->InstanceIndex(), 1);
    EXPECT_EQ(first->GetName(), "BRUTE " + LocUtil::Localize("Elites")) << "several: the plural name after";
    // Takes effect within the call: the index is free for the next pack without a frame in
    // between.
    first->CleanupInstant();
    EXPECT_TRUE(first->IsDestroyed());
    const Ref<UnitPromotionHandler> third = pack({4, 0, 4});
    EXPECT_EQ(third->InstanceIndex(), 0) << "the index of the destroyed pack is free again";
    // The list is ordered by index and not by age, so the third pack stands before the older
    // second one.
    EXPECT_EQ(UnitPromotionHandler::Instances(), (std::vector<Ref<UnitPromotionHandler>>{third, second}));
}

TEST_F(PromotionTest, AChildJoinsWithTheChildAffixesAndIsNotCountedAgain) {
    const Ref<CombatUnit> brood = m_Arena.SpawnMob("Broodmother", {0, 0, 4});
    const Ref<UnitPromotionHandler> handler = m_Promotion->Promote(Config(), {brood}, Affixes({"Big"}), "Brood");
    const Ref<CombatUnit> child = m_Arena.SpawnMob("Brute", {2, 0, 2});
    // Read before the child joins, as its gain is measured against its own health and not the
    // Broodmother's.
    const float hp = MaxHP(*child);
    handler->PromoteAndAddUnit(child);
    EXPECT_TRUE(child->HasProperties(UnitProperty::Promoted));
    // The handler keeps what the pack was promoted with and looks up the child affix itself: 60
    // from the configuration and 10 from Small. Passing Big on to the child would give 100.
    EXPECT_FLOAT_EQ(MaxHP(*child), hp + 60 + 10) << "the child affix Small, not Big";
    // The unit count covers those the pack was promoted with, while a promotion message goes out
    // for the child too, which makes two.
    EXPECT_EQ(handler->UnitCount(), 1);
    EXPECT_EQ(m_Routed, 2);
}

TEST_F(PromotionTest, APackWithoutColoursIsDrawnWhite) {
    m_Promotion->m_ColorPack.clear();
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {2, 0, 2});
    m_Promotion->Promote(Config(), {brute}, Affixes({"Small"}));
    EXPECT_TRUE(brute->HasProperties(UnitProperty::Promoted));
    const std::vector<std::string> errors = TakeErrors();
    // An assertion that ends the test, since the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("has no ColorPack entry"), std::string::npos) << errors[0];
}

} // namespace
