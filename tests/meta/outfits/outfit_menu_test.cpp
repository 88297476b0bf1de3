#include "meta/outfits/ui/outfit_menu.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

/// The outfit menu of the starter content over an account that wears the coat; the leathers are locked and their
/// unlock is out of reach.
class OutfitMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Cur_Soft", 10}});
        test::StartContent();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        AddMenus(R"(/OutfitMenu: { template: "OutfitMenu" }, /OutfitUpgradePopup: { template: "OutfitUpgradePopup" },
            /OutfitPerksPopup: { template: "OutfitPerksPopup" })");
        Menus()->OpenMenu<OutfitMenu>(QuorAccount::Outfits()->Equipped());
        Settle();
        m_Menu = Menu<OutfitMenu>();
        ASSERT_TRUE(m_Menu && m_Menu->IsOpen());
    }
    std::string Name() const { return FindShown(m_Menu, "Name")->GetComponent<engine::Text>()->GetText(); }

    Ref<OutfitMenu> m_Menu;
};

TEST_F(OutfitMenuTest, StepsWrapAroundTheTableAndALockedOutfitShowsAsLocked) {
    EXPECT_EQ(Name(), "Wayfarer Coat");
    TapAndSettle(m_Menu, "Next");
    EXPECT_EQ(Name(), "Ranger Leathers");
    EXPECT_TRUE(FindShown(m_Menu, "Locked"));
    TapAndSettle(m_Menu, "Equip");
    EXPECT_TRUE(Menus()->IsMenuOpen(TypeOf<TooltipOverlayMenu>())) << "a locked outfit cannot be worn";
    EXPECT_EQ(QuorAccount::Outfits()->Equipped()->Data()->ID(), "Fit_Default");
    Menus()->CloseMenu(TypeOf<TooltipOverlayMenu>());
    Settle();
    TapAndSettle(m_Menu, "Next");
    EXPECT_EQ(Name(), "Wayfarer Coat");
    TapAndSettle(m_Menu, "Previous");
    EXPECT_EQ(Name(), "Ranger Leathers");
}

TEST_F(OutfitMenuTest, AnUnlockOutOfReachIsExplainedAndOpensNothing) {
    TapAndSettle(m_Menu, "Next");
    TapAndSettle(m_Menu, "Unlock");
    EXPECT_TRUE(Menus()->IsMenuOpen(TypeOf<TooltipOverlayMenu>()));
    EXPECT_FALSE(Menus()->IsMenuOpen(TypeOf<OutfitUpgradePopup>()));
}

TEST_F(OutfitMenuTest, TheSelectorListsEveryOutfitAndLeavesOnTheOnePicked) {
    TapAndSettle(m_Menu, "Change");
    EXPECT_TRUE(m_Menu->IsInSelectionSubMenu());
    TapAndSettle(m_Menu, "Fit_Ranger");
    EXPECT_EQ(m_Menu->Shown()->Data()->ID(), "Fit_Ranger");
    m_Menu->ExitSelectionMode();
    Settle();
    EXPECT_FALSE(m_Menu->IsInSelectionSubMenu());
    EXPECT_EQ(Name(), "Ranger Leathers");
}

} // namespace
