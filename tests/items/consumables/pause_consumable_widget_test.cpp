/*
 * Opens the pause menu for an account with active consumables and checks the cards, the tooltip
 * that a card opens and the switch that hides the cards. The fixture sets up account, content and
 * menu in that order. The checks read the live menu through Shown and FindShown, with a Settle
 * after each tap so that the menu has caught up.
 */
#include "items/consumables/pause_consumable_widget.h"

#include "engine/ui/graphics/text.h"
#include "items/consumables/consumable_data.h"
#include "run/ui/pause_menu.h"
#include "run/ui/player_abilities_widget.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

class PauseConsumableTest : public MenuTest {
protected:
    void SetUp() override {
        // Two tonics are active and four are held, yet a single tonic card is expected: cards go
        // by consumable, not by count.
        test::CreateAccount({{"Cons_Whetstone_Active", 1}, {"Cons_Tonic_Active", 2}, {"Cons_Tonic", 4}});
        test::StartContent();
        MenuTest::SetUp();
        test::InstantiateStarter("AudioManager");
        AddMenus(R"(/Pause: { template: "PauseMenu" })");
        m_Pause = Menus()->OpenMenu<PauseMenu>();
        Settle();
    }
    // Collects the IDs from the card widgets anew at each call, so it can tell that the cards went
    // away and came back.
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (const auto& card : m_Pause->Abilities()->GetComponentsInChildren<PauseConsumableWidget>())
            ids.push_back(card->Data()->ConsumableID());
        return ids;
    }

    Ref<PauseMenu> m_Pause;
};

TEST_F(PauseConsumableTest, EachActiveConsumableHasACardThatItsSwitchHidesAndThatTellsWhatItDoes) {
    // Held consumables that are not switched on have no card.
    EXPECT_THAT(Shown(), testing::ElementsAre("Cons_Whetstone", "Cons_Tonic"));
    EXPECT_FALSE(FindShown(m_Pause, "Nothing"));
    EXPECT_FALSE(FindShown(m_Pause, "Timer")) << "a consumable of one run shows no timer";
    Screenshot("pause-consumables");

    const auto card = m_Pause->Abilities()->GetComponentsInChildren<PauseConsumableWidget>().at(0);
    test::Tap(card->GetSceneObject());
    Settle();
    const Ref<TooltipOverlayMenu> tooltip = Menu<TooltipOverlayMenu>();
    ASSERT_TRUE(tooltip && tooltip->IsOpen());
    std::vector<std::string> texts;
    // The tooltip may hold further texts, so only the name and the effect are required.
    for (const auto& text : tooltip->GetComponentsInChildren<engine::Text>()) texts.push_back(text->GetText());
    EXPECT_THAT(texts, testing::IsSupersetOf({"Whetstone", "Damage +3 for one run"}));
    Menus()->CloseMenu<TooltipOverlayMenu>();
    Settle();

    TapAndSettle(m_Pause, "Consumables");
    EXPECT_TRUE(Shown().empty());
    TapAndSettle(m_Pause, "Consumables");
    EXPECT_EQ(Shown().size(), 2u);
}

} // namespace
