/*
 * Runs the battle experience manager against level tables of different lengths and checks the
 * level, the experience left over, the offer menu and the hold on the room's exit. Each fixture
 * test calls Load with its own table first, because Load builds the account, scene, chapter
 * director and manager that the other helpers use. Grant then feeds in experience, StepFor gives
 * the offer time to open, and Answer closes it. Bar messages gather in m_Shown. The last test
 * needs no scene and only checks table validation.
 */
#include "run/ui/battle_experience_manager.h"

#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/ui/level_up_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "support/test_run.h"

using testing::HasSubstr;

namespace {

class BattleExperienceTest : public MenuTest {
protected:
    void Load(const char* levels) {
        auto sheets = test::ChapterSheets(3, 3);
        sheets["ToonLevelUpData"] = levels;
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing());
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
        m_Director = test::StartChapterHeldAtPre(m_Room);
        ASSERT_TRUE(m_Director);
        m_Experience = BattleExperienceManager::Instance();
        // Keeps a copy of every message, so a test can look at the bar's steps after they were
        // sent.
        BattleMessage::RegisterAction(BattleMessage::Type::ExpChanged,
                                      [this](const BattleMessage::ExpChangedData& data) { m_Shown.push_back(data); });
    }
    // Empty on purpose: the base set-up must wait for the test's own table, so Load calls
    // MenuTest::SetUp after the tables, account and content are in place.
    void SetUp() override {}

    /// As a completed room does: the exit is held, and the experience is applied.
    void Grant(int amount) {
        m_Experience->AddLock();
        m_Experience->AddExperience(amount);
        m_Experience->ApplyExperience();
    }
    bool Held() const { return m_Director->HasGateLock(*m_Experience); }
    bool MenuOpen() const { return Menus()->IsMenuOpen<LevelUpMenu>(); }
    /// Takes the first card once the cards can be pressed, or goes on when none was dealt.
    void Answer() {
        const auto menu = Menu<LevelUpMenu>();
        StepFor(2.1f);
        if (menu->RolledAbilities().empty()) {
            menu->OnContinueButtonClicked();
        } else {
            menu->OnAbilityClicked(menu->RolledAbilities().front(), nullptr);
        }
        Settle();
    }

    Ref<test::SelfCompletingRoom> m_Room;
    Ref<ChapterDirector> m_Director;
    Ref<BattleExperienceManager> m_Experience;
    std::vector<BattleMessage::ExpChangedData> m_Shown;
};

TEST_F(BattleExperienceTest, EnoughForTwoLevelsOpensTheOfferTwiceAndThenLetsTheRoomGo) {
    // With 100 per level, 250 pays for level 2 and leaves 150; the first answer lets another 100
    // go for level 3 and leaves 50, too little for a third offer. TotalXP still counts all 250.
    Load("ID,Exp\n1,100\n2,100\n3,100\n4,100");
    Grant(250);
    EXPECT_EQ(m_Experience->CurrentLevel(), 2);
    EXPECT_EQ(m_Experience->CurrentXP(), 150);
    EXPECT_TRUE(m_Experience->InMenu());
    StepFor(1.2f);
    ASSERT_TRUE(MenuOpen()) << "the bar shows full for a second, then the offer opens";
    EXPECT_TRUE(Held());
    Screenshot("level-up");

    Answer();
    EXPECT_EQ(m_Experience->CurrentLevel(), 3) << "the rest of the experience takes the next level";
    EXPECT_EQ(m_Experience->CurrentXP(), 50);
    StepFor(1.2f);
    ASSERT_TRUE(MenuOpen());
    Answer();
    EXPECT_FALSE(m_Experience->InMenu());
    EXPECT_FALSE(Held());
    EXPECT_EQ(m_Experience->TotalXP(), 250);
}

TEST_F(BattleExperienceTest, ExperienceDuringAnOfferOnlyMovesTheBar) {
    Load("ID,Exp\n1,100\n2,100\n3,100");
    Grant(100);
    ASSERT_TRUE(m_Experience->InMenu());
    // Forgets the messages of the first grant, so the count below covers the 40 points alone: one
    // message, at 40 / 100 = 0.4.
    m_Shown.clear();
    m_Experience->AddExperience(40);
    m_Experience->ApplyExperience();
    EXPECT_EQ(m_Experience->CurrentLevel(), 2);
    EXPECT_EQ(m_Experience->CurrentXP(), 40);
    ASSERT_EQ(m_Shown.size(), 1u);
    EXPECT_FLOAT_EQ(m_Shown[0].PercentToNextlevel, 0.4f);
    EXPECT_EQ(m_Shown[0].DeltaXP, 40);
}

TEST_F(BattleExperienceTest, AtTheCapTheExperienceWaitsAndTheRoomGoesOnAtOnce) {
    Load("ID,Exp\n1,100");
    Grant(70);
    EXPECT_EQ(m_Experience->CurrentLevel(), 1);
    EXPECT_EQ(m_Experience->ExperienceBuffer(), 70);
    EXPECT_FALSE(Held()) << "nothing else would ever release the room";
    // Longer than the 1.2 seconds after which the first test finds its offer open, so a late menu
    // would be caught.
    StepFor(1.5f);
    EXPECT_FALSE(MenuOpen());
}

TEST(ToonLevelUpDataTest, LevelsMustRunFromOneWithoutAGap) {
    EXPECT_EQ(test::ValidateTables({{"ToonLevelUpData", "ID,Exp\n1,10\n2,20"}}), "");
    // Here 4 follows 2, and in the next table the first ID is 2; the message has to point to the
    // offending row.
    EXPECT_THAT(test::ValidateTables({{"ToonLevelUpData", "ID,Exp\n1,10\n2,20\n4,30"}}), HasSubstr("row 4"));
    EXPECT_THAT(test::ValidateTables({{"ToonLevelUpData", "ID,Exp\n2,10"}}), HasSubstr("row 2"));
}

} // namespace
