#include <gmock/gmock.h>

#include "app/states/main_menu_state_transition.h"
#include "core/states/game_state_message.h"
#include "engine/reflect/register.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/ui/event_base_menu.h"
#include "liveops/events/ui/event_list_menu.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "support/account_test.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/running_event.h"

// The menu that the temple events' UI component opens.
class TempleMenuProbe : public EventBaseMenu {
    QUOR_TYPE(TempleMenuProbe);
};

QUOR_REGISTER(TempleMenuProbe) {}

namespace {

/// Two listed events, "MoonTemple_Fest" and "SunTemple_Fest", whose list widgets open the probe.
class TempleReturnTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables({{"EventComponentUIData",
                                  "ID,VisDataType,ShowInEventList,ListWidgetPrefabName,MainMenuPrefabName\n"
                                  "UI_Temple,Primary,T,EventListWidget,TempleProbe"}});
        test::CreateAccount(test::Wearing());
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/List: { template: "EventListMenu" },
                    /TempleProbe: { template: "PopupFrame", TempleMenuProbe: { use: "$popupMenu" } })");
        test::HoldRunningEvents({{"MoonTemple_Fest", {{"UI_Temple", ""}}}, {"SunTemple_Fest", {{"UI_Temple", ""}}}});
    }

    /// The arrival in the hub from a run of that chapter; the event whose menu then opened, or "none".
    std::string ReturnFrom(const char* chapter) {
        const auto from = New<MainMenuFromBattleContext>();
        from->BattleState = New<AccountBattleState>();
        from->BattleState->m_Context = BattleContext::CreateEvent(Loadout::CreateForBattle(), chapter, "Any", "", "");
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, from));
        Settle();
        std::string opened = "none";
        if (const auto probe = Cast<TempleMenuProbe>(Menus()->TopMenu())) {
            opened = probe->MenuData()->EventID();
            probe->CloseMenu();
            Settle();
        }
        listShown = Menu<EventListMenu>()->IsOpen();
        if (listShown) Menu<EventListMenu>()->CloseMenu();
        Settle();
        return opened;
    }

    bool listShown = false;
};

TEST_F(TempleReturnTest, BackFromATempleTheListOpensWithTheMenuOfThatTemplesEvent) {
    EXPECT_EQ(ReturnFrom("MoonTemple"), "MoonTemple_Fest");
    EXPECT_TRUE(listShown);
    EXPECT_EQ(ReturnFrom("SunTemple"), "SunTemple_Fest");
    EXPECT_TRUE(listShown);
    // Another chapter, even one whose name holds a temple's, opens nothing.
    EXPECT_EQ(ReturnFrom("MoonTemple2"), "none");
    EXPECT_FALSE(listShown);
    EXPECT_EQ(ReturnFrom("Test"), "none");
    EXPECT_FALSE(listShown);
    // The list anchors the tutorial at the first such event, whose rows these tables lack.
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("Invalid SOTutorialButtonID")));
}

} // namespace
