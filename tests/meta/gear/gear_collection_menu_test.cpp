/*
 * Opens the gear collection menu for one slot after another and checks whether the selected piece
 * is shown as a model.
 */
#include "meta/gear/ui/gear_collection_menu.h"

#include "meta/gear/gear_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"

namespace {

/// The pieces of one slot, on an account that holds the starter pistol and a ring.
class GearCollectionMenuTest : public MenuTest {
protected:
    // The tables come before the account, whose items are rows in them, and the content is started
    // before the menu is built from its template.
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Wpn_Pistol_Default", 1}, {"Rng_Band_C", 1}});
        test::StartContent();
        AddMenus(R"(/GearCollectionMenu: { template: "GearCollectionMenu" })");
    }

    // Closes a menu that is still open and lets that finish, so the menu always opens afresh with
    // the data of the new slot.
    Ref<GearCollectionMenu> Open(const char* slot) {
        if (const auto open = Menu<GearCollectionMenu>(); open && open->IsOpen()) {
            open->CloseMenu();
            Settle();
        }
        Menus()->OpenMenu<GearCollectionMenu>(New<GearCollectionData>(GearSlotDB::Get(slot)));
        Settle();
        return Menu<GearCollectionMenu>();
    }
};

TEST_F(GearCollectionMenuTest, ASelectedWeaponIsShownAsItsModelAndAPieceWithoutOneShowsNone) {
    const auto menu = Open("Weapon");
    EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Model")); }))
        << "the pistol, selected as the menu opens, has its model loaded into the view";
    Screenshot("gear-collection-weapon");

    Open("Ring01");
    // Gives a model time to load; without the wait its absence would prove nothing.
    StepFor(2);
    EXPECT_FALSE(FindShown(menu, "Model")) << "the ring rows name no model";
}

} // namespace
