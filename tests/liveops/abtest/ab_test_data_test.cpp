/*
 * Checks how A/B test rows are parsed, validated and applied. Parsing is read back through
 * ABTestDB, validation through the report text, with variant folders set up on disk first. The
 * last test switches the current variant through DataVariantDirector and watches whether a culled
 * object and a condition follow it.
 */
#include "liveops/abtest/ab_test_data.h"

#include "app/login/data_variant_director.h"
#include "data/variants/static_data_config.h"
#include "liveops/abtest/ab_test_variant.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "support/temp_folder.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The rows below stop after TestGroups, leaving ABTestRequirementID without a value.
const std::string Header = "ID,TestName,Variant,TestGroups,ABTestRequirementID\n";

using ABTestDataTest = EngineTest;

TEST_F(ABTestDataTest, TestGroupsAreTheLettersOfTheirText) {
    // The quotes keep `A,B` in one CSV field. Comma, space and underscore all act as mere
    // separators, and AB needs none.
    test::LoadTables(
        {{"ABTestData", Header + "one,Colours,Base,\"A,B\"\ntwo,Colours,Base,AB\nthree,Colours,Base,A B_C"}});
    EXPECT_THAT(ABTestDB::GetValues()[0]->TestGroups(), ElementsAre("A", "B"));
    EXPECT_THAT(ABTestDB::GetValues()[1]->TestGroups(), ElementsAre("A", "B"));
    EXPECT_THAT(ABTestDB::GetValues()[2]->TestGroups(), ElementsAre("A", "B", "C"));
    Ref<ABTestDB::Collection> active;
    ASSERT_TRUE(ABTestDB::TryGetActive(active));
    EXPECT_EQ(active->CollectionID(), "Colours");

    // `active` still refers to Colours here, so the last check shows that the reference ends up
    // empty once the tables are gone and the lookup has failed.
    test::LoadTables({});
    EXPECT_FALSE(ABTestDB::TryGetActive(active));
    EXPECT_FALSE(active);
}

TEST_F(ABTestDataTest, ValidationNamesWhatIsWrongWithATest) {
    // The authoring tool's sources, with the variant folders "Bright" and "LiveOps".
    const TempFolder sources;
    std::filesystem::create_directories(sources / "Variants/Bright");
    std::filesystem::create_directories(sources / "Variants/LiveOps");
    // The config has to be current before any table is validated, since the variant names are
    // checked against the folders under its source root.
    const auto config = New<StaticDataConfig>();
    config->SetRootPath(StaticDataConfig::RootFolder::Source, sources.Path().string());
    config->EditorMakeCurrent();

    // Together the two strings are the 20 letters A to T, which a complete test must cover.
    const std::string all = "ABCDEFGHIJ";
    const std::string rest = "KLMNOPQRST";
    struct Case {
        std::string Rows;
        std::string Report;
    };
    // A case can break several rules at once: the first two also lack a variant other than Base.
    // That is why a fragment is matched and not the whole report. In the first case Z takes the
    // place of T, and T is still reported missing.
    for (const Case& test : {
             Case{"a,T1,Base," + all + "\nb,T1,Base,KLMNOPQRSZ", "Test groups: T are not included in AB Test 'T1'"},
             Case{"a,T1,Base," + all + "\nb,T1,Base," + rest + "U", "Test Group 'U' is not valid"},
             Case{"a,T1,Base," + all + "\nb,T1,LiveOps," + rest,
                  "LiveOps is not a valid variant to use in an AB Test 'T1'"},
             Case{"a,T1,Base," + all + "\nb,T1,Base," + rest,
                  "At least one variant other than Base must included in AB Test 'T1'"},
             Case{"a,T1,Nowhere," + all + rest, "Variant Nowhere could not be found in . Ensure test variant name"},
             Case{"a,T1,Bright," + all + rest, "Variant Base must always be included in AB Test 'T1'"},
             Case{"a,T1,Base,A\nb,T2,Base,B",
                  "Cannot have more that 1 AB Test active at the same time, 2 active tests: T1, T2"},
         }) {
        // The loop variable `test` does not hide the namespace, because a name before `::` is
        // looked up only among namespaces and types.
        EXPECT_THAT(test::ValidateTables({{"ABTestData", Header + test.Rows}}), HasSubstr(test.Report)) << test.Rows;
    }
    // A to T are covered, Base and another variant are present, and the additional Z is accepted,
    // so the report must be exactly empty.
    EXPECT_EQ(test::ValidateTables({{"ABTestData", Header + "a,T1,Base," + all + "Z\nb,T1,Bright," + rest}}), "");
}

} // namespace

namespace {

TEST_F(ABTestDataTest, ACullBehaviourKeepsItsObjectOnlyInItsVariant) {
    for (const char* variant : {"Tavorin", "Bright"}) {
        // The variant is set before the object is built, and the object is inspected only after a
        // frame has run, when the reference is empty if the object was culled.
        DataVariantDirector::Instance()->SetVariant(variant, "T1", "all", 1);
        const auto object = test::BuildObject("{ ABTestCullBehaviour: {} }");
        Step();
        // The string_view makes this compare text; `==` on two `const char*` would compare
        // addresses.
        EXPECT_EQ(static_cast<bool>(object), std::string_view(variant) == "Tavorin") << variant;
        EXPECT_EQ(ABTestCondition().Evaluate(nullptr), std::string_view(variant) == "Tavorin") << variant;
    }
    EXPECT_EQ(ABTestCondition().ToString(), "ABTestCondition(Tavorin)");
}

} // namespace
