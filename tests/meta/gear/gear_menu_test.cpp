/*
 * Checks that a test variant can take the gear menu's place and that the popup for new gear
 * refuses to work. SetUp prepares the tables, an account wearing a pistol and the content; each
 * test then adds its own menu template before opening it.
 */
#include "meta/gear/ui/gear_menu.h"

#include <regex>

#include "engine/base/exception.h"
#include "engine/ui/graphics/text.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"

namespace {

class GearMenuVariantTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount(test::Wearing({{"Wpn_Pistol_Default", 1}}));
        test::StartContent();
    }
};

TEST_F(GearMenuVariantTest, TheTestVariantStandsInForTheGearMenuAndLabelsItselfWithATestNumber) {
    AddMenus(R"(/Variant: {
        template: "FullscreenFrame", GearMenu_ABTest: { use: "$fullscreenMenu", Text: "SafeArea/Label" },
        /SafeArea: { /Label: { Text: {} } },
    })");
    // Asks for the base type, although only the variant is declared; the type check below shows
    // that the variant answers.
    const auto menu = Menus()->OpenMenu<GearMenu>();
    Settle();
    ASSERT_TRUE(menu && menu->IsOpen());
    EXPECT_TRUE(Is<GearMenu_ABTest>(menu.Get()));
    const std::string label = FindShown(menu, "Label")->GetComponent<engine::Text>()->GetText();
    // regex_match needs the whole text to fit: "TEST 7" passes, "TEST 12" does not. The digit
    // itself is left open.
    EXPECT_TRUE(std::regex_match(label, std::regex("TEST [0-9]"))) << label;
    EXPECT_TRUE(menu->Stats()) << "the variant runs the gear menu's own opening";
}

TEST_F(GearMenuVariantTest, TheNewGearPopupIsDeclaredButCannotBeOpened) {
    AddMenus(R"(/NewGear: { template: "PopupFrame", NewGearPopup: { use: "$popupMenu" } })");
    EXPECT_THROW(Menus()->OpenMenu<NewGearPopup>(New<NewGearPopupData>()), engine::NotImplementedException);
    // The failed opening leaves the declared popup in place, so its close handler can be checked
    // as well.
    const auto popup = Menu<NewGearPopup>();
    ASSERT_TRUE(popup);
    EXPECT_THROW(popup->CloseOnBackgroundClicked(), engine::NotImplementedException);
}

} // namespace
