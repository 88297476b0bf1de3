/*
 * Opens the how-to popup, first by its button in the fusion menu and then by group name, and reads
 * back the cards and dividers that it shows. The popup is closed between openings, so leftovers of
 * the previous group would show up in the counts.
 */
#include "tutorial/story/how_to_popup.h"

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "meta/gear/ui/gear_fusion_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"

namespace {

/// The starter content's help, opened from the fusion menu's how-to button.
class HowToPopupTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Wpn_Pistol_Default", 3}});
        test::StartContent();
        // The graphic filter loads over several frames, so the menus are added after it reports
        // that it is done.
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        AddMenus(R"(/GearFusionMenu: { template: "GearFusionMenu" })");
        Menus()->OpenMenu<GearFusionMenu>();
        Settle();
    }

    /// The titles of the cards shown, and the number of dividers between them.
    static std::pair<std::vector<std::string>, int> Shown() {
        std::vector<std::string> titles;
        int dividers = 0;
        const Ref<HowToPopup> popup = Menu<HowToPopup>();
        const auto list = popup->GetSceneObject()->GetTransform()->Find("SafeArea/Window/Body/List");
        for (int i = 0; i < list->ChildCount(); ++i) {
            const Ref<engine::SceneObject> child = list->GetChild(i)->GetSceneObject();
            // Hidden children are passed over, so entries that stay in the list from a larger
            // group do not count.
            if (!child->ActiveSelf()) continue;
            // A child with the card component gives a title; whatever else is active counts as a
            // divider.
            if (const auto card = child->GetComponent<HowToListItem>())
                titles.push_back(child->GetTransform()->Find("Texts/Title")->GetComponent<engine::Text>()->GetText());
            else
                ++dividers;
        }
        return {titles, dividers};
    }
};

TEST_F(HowToPopupTest, AFeaturesHowToButtonShowsItsCardsWithDividersBetween) {
    TapAndSettle(Menu<GearFusionMenu>(), "HowTo");
    ASSERT_TRUE(Menus()->IsMenuOpen<HowToPopup>());
    // Dividers stand between cards, so there is one fewer than cards: 3 cards and 2 dividers here,
    // 2 and 1 for "Dash", 1 and 0 for "Solo".
    EXPECT_EQ(Shown(), std::pair(std::vector<std::string>{"Pick a piece", "Add its twins", "Fuse"}, 2));
    Screenshot("how-to");

    // A second opening shows only its own group; one of one card has no divider.
    Menus()->CloseMenu<HowToPopup>();
    Settle();
    HowToPopup::Open("Dash");
    Settle();
    EXPECT_EQ(Shown(), std::pair(std::vector<std::string>{"Daily challenges", "Weekly rewards"}, 1));
    Menus()->CloseMenu<HowToPopup>();
    Settle();

    // Puts a group of a single card into the table after the content has started; the popup has to
    // find it when it is next opened.
    test::LoadTables({{"HowToData", "ID,GroupID,PrimaryImage,TitleLoc,DescriptionLoc\nOnly,Solo,,HowTo_Title,"}});
    HowToPopup::Open("Solo");
    Settle();
    EXPECT_EQ(Shown(), std::pair(std::vector<std::string>{"How it works"}, 0));
    Menus()->CloseMenu<HowToPopup>();
    Settle();

    // An unknown group leaves the popup without cards and logs an error. The cards of "Solo" must
    // not remain.
    HowToPopup::Open("Nowhere");
    Settle();
    EXPECT_EQ(Shown().first.size(), 0u);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("There is no help group 'Nowhere'")));
}

} // namespace
