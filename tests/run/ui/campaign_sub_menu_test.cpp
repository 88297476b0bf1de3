/*
 * Checks the campaign panel of the battle HUD: its room counter, its run level and its experience
 * bar. The set-up starts a chapter that is held before its room and opens the HUD, which brings up
 * the panel. The test then reads the texts and sends an experience message to move the bar.
 */
#include "run/ui/campaign_sub_menu.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/ui/battle_experience_manager.h"
#include "run/ui/battle_hud_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_run.h"

namespace {

class CampaignSubMenuTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(10, 10));
        test::CreateAccount(test::Wearing());
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
        m_Director = test::StartChapterHeldAtPre(m_Room);
        ASSERT_TRUE(m_Director);
        m_Hud = Menus()->OpenMenu<BattleHUDMenu>();
        Settle();
    }
    // Looks a text up by object name and gives "(hidden)" when no such object is shown, so a
    // missing label fails as a readable mismatch and not on a null object.
    std::string Shown(std::string_view name) const {
        const auto object = FindShown(m_Hud, name);
        return object ? object->GetComponent<engine::Text>()->GetText() : "(hidden)";
    }

    Ref<test::SelfCompletingRoom> m_Room;
    Ref<ChapterDirector> m_Director;
    Ref<BattleHUDMenu> m_Hud;
};

TEST_F(CampaignSubMenuTest, ThePanelCountsRoomsFromZeroAndFollowsTheRunLevel) {
    const auto panel = CampaignSubMenu::Instance();
    ASSERT_TRUE(panel) << "a campaign run opens the campaign panel";
    EXPECT_EQ(Shown("Current"), "0");
    // Counting from 0, the tenth room carries the number 9.
    EXPECT_EQ(Shown("Total"), "9");
    EXPECT_EQ(Shown("Number"), "1");

    BattleMessage::ExpChangedData data;
    data.Level = 1;
    data.PercentToNextlevel = 0.5f;
    BattleMessage::Route(BattleMessage::Type::ExpChanged, data);
    // A gain is animated, so the bar gets time to reach 0.5 before it is read.
    StepFor(1.2f);
    EXPECT_NEAR(panel->ExpBar()->CurrentPercent(), 0.5f, 0.01f);
    Screenshot("battle-hud-campaign");
    // A loss shows at once.
    panel->SetProgress(0.1f);
    // No step lies between the call and this check, so a bar that slid down from 0.5 would fail
    // here.
    EXPECT_NEAR(panel->ExpBar()->CurrentPercent(), 0.1f, 0.01f);
}

} // namespace
