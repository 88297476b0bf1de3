/*
 * Loads small requirement sheets and checks when a group or a rule row counts as met, first
 * through RequirementDB and RequirementDataChecker, then through OrderRuleDB. Each test fills its
 * tables before it queries them. The RULES sheet serves two tests, for evaluation and for
 * validation, so changing one of its rows can affect both.
 */
#include "core/build_config.h"
#include "data/requirements/requirement_kinds.h"
#include "engine/base/exception.h"
#include "support/engine_test.h"
#include "support/kitchen_tables.h"
#include "support/tables.h"

namespace kitchen {
namespace {

using RequirementsTest = EngineTest;
using testing::HasSubstr;

// Stands for the object whose requirements are asked for: its collection ID picks the group Phone,
// which is rows 1, 3 and 4.
struct Gated : IRequired {
    std::string RequirementCollectionID() const override { return "Phone"; }
};

TEST_F(RequirementsTest, AGroupIsMetWhenEveryRowHolds) {
    test::LoadTables({{"RequirementData", R"(ID,GroupID,Type,ReqVar01,ReqVar02
        1,Phone,IsAndroid,T,
        2,Blank,IsAndroid,,
        3,Phone,IsTavorin,T,
        4,Phone,IsIOS,F,
        5,Unpaid,USDSpent,0,0
        6,Paid,USDSpent,0.99,100
        7,Stops,AlwaysFalse,,
        8,Shop,StoreReady,,)"}});
    const Ref<RequirementDB> table = RequirementDB::Instance();
    // A group without rows is met, as Unknown shows. Blank fails although Phone passes on the same
    // type, so a blank flag cell does not read as T.
    for (const char* met : {"", "Unknown", "Phone", "Unpaid", "Shop"})
        EXPECT_TRUE(table->MeetsRequirements(met)) << met;
    for (const char* unmet : {"Blank", "Paid", "Stops"}) EXPECT_FALSE(table->MeetsRequirements(unmet)) << unmet;

    const RequirementDataChecker checker(table);
    EXPECT_EQ(checker.GetRequirementsCount(New<Gated>()), 3);
    // The flavour changes after loading and the same group then fails, so the result follows the
    // configuration at the time of the call.
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    EXPECT_FALSE(checker.MeetsRequirements(New<Gated>()));
    EXPECT_THROW(checker.MeetsRequirements(nullptr), engine::ArgumentNullException);

    // The element type of the list is the filter: of Phone's three rows, just the IsIOS one, row
    // 4, comes back. A miss empties what the earlier call left in the list.
    std::vector<Ref<IsIOSRequirement>> rows;
    EXPECT_TRUE(RequirementDB::TryGetRequirementsByCampaign(New<Gated>(), rows));
    EXPECT_EQ(IDs(rows), "4");
    EXPECT_FALSE(RequirementDB::TryGetRequirementsByType("Paid", rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(RequirementsTest, RowsCheckThemselves) {
    EXPECT_THAT(test::ValidateTables({{"RequirementData", R"(ID,GroupID,Type,ReqVar01,ReqVar02
        1,,AlwaysTrue,,
        2,A,USDSpent,-1,0
        3,A,USDSpent,2,1)"}}),
                testing::StartsWith("RequirementData: [1] GroupID is null on RequirementData 1\n"
                                    "RequirementData: [2] min value can not be less than zero!\n"
                                    "RequirementData: [3] min value can not be more than max!\n"
                                    "RequirementData: Data Type "));
}

// Lost is a name without a row. AndGap holds because reading stops at its blank third cell, before
// No. OrGap fails because Lost ends it before Yes. Diamond reaches NotFruit twice, which is not a
// loop.
const test::SheetTexts RULES = {{"OrderRule", R"(ID,Type,Variable01,Variable02,Variable03,Variable04
    Yes,AlwaysTrue
    No,AlwaysFalse
    Fruit,IsFruit
    NotFruit,Not,Fruit
    NotBlank,Not
    AndGap,And,Yes,Yes,,No
    AndThird,And,Yes,Yes,No
    AndLost,And,Lost,Yes
    OrThird,Or,No,No,Yes
    OrGap,Or,No,No,Lost,Yes
    OrLost,Or,Lost,Yes
    Diamond,And,NotFruit,NotFruit
    Self,Not,Self
    Ping,Or,Yes,Pong
    Pong,Not,Ping
    AboveLoop,Not,Self)"}};

TEST_F(RequirementsTest, CombinatorsStopOnlyAtAGapAndPassTheContextOn) {
    test::LoadTables(RULES);
    for (const char* met : {"NotFruit", "NotBlank", "AndGap", "OrThird", "Diamond"})
        EXPECT_TRUE(OrderRuleDB::Get(met)->Evaluate()) << met;
    for (const char* unmet : {"AndThird", "AndLost", "OrGap"})
        EXPECT_FALSE(OrderRuleDB::Get(unmet)->Evaluate()) << unmet;
    // The fruit is handed down through And and Not: IsFruit is true, NotFruit is false, and so
    // Diamond is false.
    EXPECT_FALSE(OrderRuleDB::Get("Diamond")->Evaluate({New<FruitData>()}));
    EXPECT_THROW(OrderRuleDB::Get("OrLost")->Evaluate(), engine::InvalidOperationException);
}

TEST_F(RequirementsTest, ARowThatDependsOnItselfIsLoggedAndNotMet) {
    test::LoadTables(RULES);
    // A loop makes the whole row unmet, even for Ping, whose first operand Yes holds, and for
    // AboveLoop, where Not does not turn the failure into a success. Self comes twice to show that
    // the error is logged at each evaluation.
    for (const char* id : {"Self", "Ping", "Pong", "AboveLoop", "Self"}) {
        EXPECT_FALSE(OrderRuleDB::Get(id)->Evaluate()) << id;
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("requirement refers to itself")));
    }
    // AboveLoop is absent because it leads into a loop without being on it. NotBlank is reported
    // although it evaluates to true.
    EXPECT_EQ(test::ValidateTables(RULES),
              "OrderRule: [NotBlank] NotBlank requirement is not valid\n"
              "OrderRule: [AndLost] AndLost requirement is not valid\n"
              "OrderRule: [OrGap] OrGap requirement is not valid\n"
              "OrderRule: [OrLost] OrLost requirement is not valid\n"
              "OrderRule: [Self] Self requirement refers to itself\n"
              "OrderRule: [Ping] Ping requirement refers to itself\n"
              "OrderRule: [Pong] Pong requirement refers to itself");
}

} // namespace
} // namespace kitchen
