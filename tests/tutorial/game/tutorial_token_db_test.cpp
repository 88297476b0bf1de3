/*
 * Loads token tables written in the test and checks two uses of them: which boot the login picks
 * from the tokens that an account owns, and which mistakes in the rows validation reports.
 */
#include "tutorial/game/tutorial_token_db.h"

#include "app/login/super_login_state_transition.h"
#include "core/options/quor_debug_options.h"
#include "support/account_test.h"

namespace {

using BootChoice = SuperLoginStateTransition::BootChoice;

// Rows are appended below this line and must keep its five columns; a trailing comma leaves
// ForceBootToBattleID empty.
const std::string Header = "ID,TutorialMasterTokenID,StageName,AnalyticsID,ForceBootToBattleID\n";

using TutorialTokenDBTest = EngineTest;

TEST_F(TutorialTokenDBTest, TheTokensOfTheAccountChooseTheBoot) {
    test::LoadStarterTables({{"TutorialTokenData", Header + "Move,,Moving,move,Boss\nBoss,,Beating,boss,"}});
    // Move names Boss as its forced battle. Without tokens the first battle comes; with Move alone
    // Boss is still open and is resumed; with both the main menu is next.
    for (const auto& [tokens, choice] : {std::pair{Inventory{}, BootChoice::FirstBattle},
                                         {Inventory{{"Move", 1}}, BootChoice::ResumeBattle},
                                         {Inventory{{"Move", 1}, {"Boss", 1}}, BootChoice::MainMenu}}) {
        test::CreateAccount(tokens);
        EXPECT_EQ(SuperLoginStateTransition::ChooseBoot(), choice);
    }
    // The account owns both tokens here and would go to the main menu, so the debug option
    // overrides the tokens. With both options set, the sandbox wins.
    QuorDebugOptions::SkipToBattle.Set();
    EXPECT_EQ(SuperLoginStateTransition::ChooseBoot(), BootChoice::TestBattle);
    QuorDebugOptions::SkipToSandbox.Set();
    EXPECT_EQ(SuperLoginStateTransition::ChooseBoot(), BootChoice::Sandbox);

    Ref<TutorialTokenData> token;
    ASSERT_TRUE(TutorialTokenDB::TryGetForStage("Beating", token));
    EXPECT_EQ(token->ID(), "Boss");
}

TEST_F(TutorialTokenDBTest, ValidationNamesWhatIsWrong) {
    // Each entry pairs rows that break one rule with a part of the report expected for it. The
    // first has no row with the required master; the second forces a battle that no row defines.
    for (const auto& [rows, report] :
         {std::pair{"A,,One,a,", "MasterToken ID TuTk_FEquipment is marked as required"},
          {"A,TuTk_FEquipment,One,a,Gone", "At item with ID A an incorrect ForceBootToBattle ID"},
          {"A,TuTk_FEquipment,One,a,\nB,,One,b,", "A and B both point to the same Stage 'One'"},
          {"A,TuTk_FEquipment,One,,", "At item with ID A requires AnalyticsID"}}) {
        EXPECT_THAT(test::ValidateTables({{"TutorialTokenData", Header + rows}}), testing::HasSubstr(report));
    }
}

} // namespace
