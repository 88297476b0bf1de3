/*
 * Exercises the rolling of ability offers out of weighted sets, and the validation of the set
 * tables. The fixture loads two small tables, fixes the run seed and keeps one AbilityManager,
 * whose rolls depend on the set rows, the gains recorded so far and, on request, the abilities
 * already seen. A roll that cannot be filled logs warnings and falls back on DamageBoostMinor, so
 * that row has to be in the ability table. The validation tests hand broken tables to the
 * validator and read its text report.
 */
#include <gmock/gmock.h>

#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/ability_set.h"
#include "core/services/director.h"
#include "run/seed_director.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// MaxUses covers the three cases of the limit: -1 for no limit, 0 for never offered, and a
// positive number for that many gains.
constexpr const char* ABILITIES = R"(ID,MaxUses
    DamageBoostMinor,-1
    A,-1
    B,-1
    C,-1
    Twice,2
    Never,0
    Once,1)";

// A row names either an ability or another set. Nested reaches two sets, one whose rows all weigh
// 0 and one with a single row of weight 2. Limits gives its highest weight to Never, so a limit
// that failed to hold would show quickly.
constexpr const char* SETS = R"(ID,SetID,AbilityID,AbilitySetID,Weight
    T_A,Three,A,,1
    T_B,Three,B,,1
    T_C,Three,C,,1
    L_Never,Limits,Never,,5
    L_Twice,Limits,Twice,,1
    L_Once,Limits,Once,,1
    N_B,Nested,B,,1
    N_Zero,Nested,,Zeros,1
    N_Inner,Nested,,Inner,3
    Z_A,Zeros,A,,0
    Z_C,Zeros,C,,0
    I_C,Inner,C,,2)";

class AbilityRollsTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadTables({{"AbilityData", ABILITIES}, {"AbilitySetData", SETS}});
        // A fixed seed makes the draws the same on each run of the tests, so a failure can be
        // repeated.
        Director::GetOrCreate<SeedDirector>()->SetBaseSeed(1234);
        m_Manager = Director::GetOrCreate<AbilityManager>();
    }

    static std::vector<std::string> IDs(const std::vector<Ref<AbilityData>>& abilities) {
        std::vector<std::string> ids;
        for (const Ref<AbilityData>& ability : abilities) ids.push_back(ability->ID());
        return ids;
    }
    void Gain(const char* id, int times = 1) {
        for (int i = 0; i < times; ++i) m_Manager->AddAbility(AbilityDB::Get(id));
    }

    Ref<AbilityManager> m_Manager;
};

TEST_F(AbilityRollsTest, TheLimitComesFromTheRunsGainsNotFromTheOffers) {
    struct Case {
        int MaxUses;
        int Gained;
        bool Offered;
    };
    // An offer stands while the gains are below MaxUses: 1 of 2 passes, 2 of 2 fails, and 0 of 0
    // fails at once. -1 passes even after 50 gains.
    for (const Case& c : {Case{0, 0, false}, Case{-1, 50, true}, Case{2, 1, true}, Case{2, 2, false}}) {
        AbilityRollContext context;
        context.SetAbilityCount("X", c.Gained);
        EXPECT_EQ(AbilitySet::CanRollAbility(c.MaxUses, "X", &context), c.Offered)
            << "MaxUses " << c.MaxUses << " gained " << c.Gained;
    }

    // Offers alone use nothing up: "Twice" stays on offer until it is gained twice.
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(IDs(m_Manager->Roll("Limits", 2, false)), UnorderedElementsAre("Twice", "Once"));
    // After these gains Twice and Once are at their limits, and Never has a limit of 0, so none of
    // the set's three rows is left for the roll below.
    Gain("Twice", 2);
    Gain("Once");
    EXPECT_THAT(IDs(m_Manager->Roll("Limits", 1, false)), ElementsAre("DamageBoostMinor"))
        << "a set whose abilities are all at their limit offers the default";
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(HasSubstr("Tried rolling 1 Abilities but there are only 0 available.")));
}

TEST_F(AbilityRollsTest, ARollTakesEveryCandidateAtMostOnceAndFillsWithTheDefault) {
    EXPECT_THAT(IDs(m_Manager->Roll("Three", 3, false)), UnorderedElementsAre("A", "B", "C"));
    EXPECT_TRUE(TakeWarnings().empty());

    // More than the set has is logged and filled, so that a menu late in a run still gets its cards.
    EXPECT_THAT(IDs(m_Manager->Roll("Three", 4, false)), UnorderedElementsAre("A", "B", "C", "DamageBoostMinor"));
    // Both stages report: four are asked for and three available, then the picks stop at three and
    // the default becomes the fourth card. ElementsAre also shows that nothing else was logged.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Tried rolling 4 Abilities but there are only 3 available."),
                                            HasSubstr("Unable to successfully roll 4 time(s). Successful roll(s): 3")));
}

TEST_F(AbilityRollsTest, TheAvoidListPutsEarlierOffersLastInTheOrderThePicksMetThem) {
    const std::vector<std::string> first = IDs(m_Manager->Roll("Three", 2, true));
    ASSERT_EQ(first.size(), 2u);
    // Two picks out of three abilities leave one unseen for this roll. If the first roll gave A
    // and B, this one gives C and then A or B, and all three are on the seen list afterwards.
    const std::vector<std::string> second = IDs(m_Manager->Roll("Three", 2, true));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_THAT(first, testing::Not(testing::Contains(second[0]))) << "the unseen one comes first";
    EXPECT_NE(second[0], second[1]);
    EXPECT_THAT(m_Manager->AlreadySeenAbilities(), UnorderedElementsAre("A", "B", "C"));

    m_Manager->ClearAlreadySeenAbilities();
    EXPECT_TRUE(m_Manager->AlreadySeenAbilities().empty());
}

TEST_F(AbilityRollsTest, ANestedSetStandsForOneOfItsRowsAndOneWithoutWeightForNone) {
    // Three rows give two candidates: B stays itself, Zeros has no row that can be drawn and drops
    // out, and Inner is replaced by the row drawn from it. That candidate has the weight 2 of I_C,
    // not the 3 of the N_Inner row that led to it.
    AbilitySet set(AbilitySetDB::GetCollection("Nested")->List(), m_Manager->GetRollContext().Get());
    ASSERT_EQ(set.AllAbilities().size(), 2u) << "the zero-weight nested set adds no candidate";
    EXPECT_EQ(set.AllAbilities()[1].AbilitySetId, "I_C");
    EXPECT_FLOAT_EQ(set.AllAbilities()[1].Wheight, 2) << "the weight of the inner row that was drawn";
}

TEST_F(AbilityRollsTest, TheSameRunSeedAndRoomGiveTheSameOffers) {
    const auto offers = [this] {
        // Setting the seed again restarts the draws; without it the second series would carry on
        // where the first stopped. Four rolls of two give eight IDs, compared in order, and the
        // avoid list is off so that earlier offers don't sway later ones.
        Director::Get<SeedDirector>()->SetBaseSeed(99);
        std::vector<std::string> all;
        for (int i = 0; i < 4; ++i) {
            for (const std::string& id : IDs(m_Manager->Roll("Three", 2, false))) all.push_back(id);
        }
        return all;
    };
    const std::vector<std::string> first = offers();
    EXPECT_EQ(offers(), first);
}

TEST_F(AbilityRollsTest, AMissingSetIsADeveloperError) {
    // An unknown set throws, unlike a set that is merely used up, which falls back on the default.
    EXPECT_THROW(m_Manager->Roll("Nowhere", 2, false), std::exception);
}

class AbilityValidationTest : public EngineTest {};

TEST_F(AbilityValidationTest, SetRowsNeedExactlyOneIdAndNoLoopOfSets) {
    // Both names two IDs and Neither none, while Loop and Back lead from L to M and back to L.
    // Fine is the valid row, whose name must stay out of the report. A has no row in the stat
    // table, which gives the first message.
    const std::string report = test::ValidateTables({
        {"AbilityData", "ID,MaxUses\nDamageBoostMinor,-1\nA,1"},
        {"AbilityStatData", "ID\nDamageBoostMinor"},
        {"AbilitySetData", R"(ID,SetID,AbilityID,AbilitySetID,Weight
            Both,S,A,Other,1
            Neither,S,,,1
            Loop,L,,M,1
            Back,M,,L,1
            Fine,F,A,,1)"},
    });
    EXPECT_THAT(report, HasSubstr("AbilityData: [A] Abilities must have Ability Stat Data with the same ID"));
    EXPECT_THAT(report, HasSubstr("Cannot have an Ability ID A and an Ability Set ID Other."));
    EXPECT_THAT(report, HasSubstr("You have to configure the Ability ID or Ability Set ID at the same time"));
    EXPECT_THAT(report, HasSubstr("You have a infinite loop. Your AbilitySet ID[L] ended up pointing to it self"));
    EXPECT_THAT(report, testing::Not(HasSubstr("Fine")));
}

TEST_F(AbilityValidationTest, TheDefaultAbilityIsRequired) {
    // A has its stat row here, so the message checked comes from the missing default row.
    EXPECT_THAT(test::ValidateTables({{"AbilityData", "ID,MaxUses\nA,1"}, {"AbilityStatData", "ID\nA"}}),
                HasSubstr("DamageBoostMinor is required and was not found"));
}

} // namespace
