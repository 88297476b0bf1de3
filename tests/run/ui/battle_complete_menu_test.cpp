#include "run/ui/battle_complete_menu.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "run/battle_timer.h"
#include "run/ui/battle_complete_submenu.h"
#include "support/account_test.h"
#include "support/menu_test.h"
#include "ui/buttons/uber_button.h"

namespace {

TEST(ResultsGridLayoutTest, RowsLongerThanAScreenWidenAndShiftTheGrid) {
    struct Case {
        int cards;
        int columns;
        engine::TextAnchor alignment;
        float widen;
        float shift;
    };
    for (const Case& c :
         {Case{9, 5, engine::TextAnchor::UpperLeft, 250, 125}, Case{12, 6, engine::TextAnchor::UpperLeft, 500, 250},
          Case{8, 4, engine::TextAnchor::UpperCenter, 0, 0}, Case{4, 4, engine::TextAnchor::MiddleCenter, 0, 0},
          Case{0, 4, engine::TextAnchor::MiddleCenter, 0, 0}}) {
        const auto layout = ResultsGridLayout::For(c.cards, 4, 8);
        EXPECT_EQ(layout.Columns, c.columns) << c.cards;
        EXPECT_EQ(layout.Alignment, c.alignment) << c.cards;
        EXPECT_EQ(layout.Widen, c.widen) << c.cards;
        EXPECT_EQ(layout.Shift, c.shift) << c.cards;
    }
}

TEST(ChallengeToastListTest, AFullListKeepsTheHighestAndReplacesOnlyTheFirstLowest) {
    ChallengeToastList list(3);
    std::vector<bool> taken;
    for (const float priority : {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.5f}) taken.push_back(list.TryAdd({nullptr, priority}));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, true, false}));
    std::vector<float> kept;
    for (const auto& toast : list.Toasts()) kept.push_back(toast.Priority);
    EXPECT_EQ(kept, (std::vector<float>{0.7f, 0.9f, 0.5f}));
}

class BattleCompleteMenuTest : public MenuTest {
protected:
    void SetUp() override {
        test::CreateAccount();
        MenuTest::SetUp();
        AddMenus(R"(/Complete: { template: "BattleCompleteMenu" })");
        m_Menu = Menu<BattleCompleteMenu>();
        ASSERT_TRUE(m_Menu);
    }

    std::string ButtonText() const {
        return FindShown(m_Menu, "Continue")->GetComponentInChildren<engine::Text>()->GetText();
    }

    Ref<BattleCompleteMenu> m_Menu;
};

TEST_F(BattleCompleteMenuTest, TheResultsHoldTheBattleAndTheirOneControlFirstSkipsThenCloses) {
    BattleTimer timer;
    timer.Start();
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(true, true));
    Step();
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
    ASSERT_TRUE(FindShown(m_Menu, "Results"));
    EXPECT_TRUE(FindShown(m_Menu, "Nothing")) << "a run without rewards says so";
    EXPECT_EQ(ButtonText(), "Tap to skip");
    EXPECT_FALSE(m_Menu->MainMenuButton()->IsActive());

    // The sequence waits in real time while the battle stands still; a tap skips it, and the close control follows.
    TapAndSettle(m_Menu, "Continue");
    EXPECT_TRUE(m_Menu->Results()->SequenceSkipped());
    StepFor(1.0f);
    EXPECT_TRUE(m_Menu->MainMenuButton()->IsActive());
    EXPECT_EQ(ButtonText(), "Tap to close");
    Screenshot("battle-complete");

    m_Menu->CloseMenu();
    Settle();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(timer.IsPaused());
}

TEST_F(BattleCompleteMenuTest, WithoutASkipTheCloseControlComesAfterTheRewards) {
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    StepFor(3.5f);
    EXPECT_FALSE(m_Menu->MainMenuButton()->IsActive());
    StepFor(1.0f);
    EXPECT_TRUE(m_Menu->MainMenuButton()->IsActive());
    EXPECT_FALSE(m_Menu->Results()->SequenceSkipped());
}

} // namespace
