#include "run/ui/battle_hud_menu.h"
#include "app/states/game_state_message.h"
#include "combat/player/movement_stick.h"
#include "combat/units/combat_unit.h"
#include "engine/scene/scene_object.h"
#include "support/menu_test.h"

namespace {

class BattleHUDMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddMenus(R"(/Hud: { template: "BattleHUDMenu" })");
        m_Hud = Menus()->OpenMenu<BattleHUDMenu>();
        Settle();
    }

    static void Enter(RoomStates state) {
        BattleMessage::RoomStateChangedData data;
        data.State = state;
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged, data);
    }

    Ref<BattleHUDMenu> m_Hud;
};

TEST_F(BattleHUDMenuTest, ThePauseButtonShowsOnlyWhileARoomIsUnderWay) {
    ASSERT_TRUE(m_Hud && m_Hud->IsOpen());
    ASSERT_TRUE(m_Hud->VStick());
    const auto pause = FindShown(m_Hud, "Pause");
    EXPECT_FALSE(pause);
    struct Case {
        RoomStates state;
        bool shown;
    };
    for (const Case& c :
         {Case{RoomStates::SettingUp, false}, Case{RoomStates::Pre, false}, Case{RoomStates::Active, true},
          Case{RoomStates::Complete, true}, Case{RoomStates::Post, true}, Case{RoomStates::Teardown, false}}) {
        Enter(c.state);
        EXPECT_EQ(static_cast<bool>(FindShown(m_Hud, "Pause")), c.shown) << static_cast<int>(c.state);
    }
    Enter(RoomStates::Active);
    Step();
    Screenshot("battle-hud");
    m_Hud->DisableElementsForTutorial();
    EXPECT_FALSE(FindShown(m_Hud, "Pause"));
    m_Hud->EnableElementsForTutorial();
    EXPECT_TRUE(FindShown(m_Hud, "Pause"));
}

TEST_F(BattleHUDMenuTest, ARevivedHeroReopensTheClosedHudOnce) {
    const Ref<CombatUnit> hero = engine::SceneObject::Create("Hero")->AddComponent<CombatUnit>();
    const auto revived = [&hero] { BattleMessage::Route(BattleMessage::Type::Revived, hero); };
    Menus()->CloseMenu<BattleHUDMenu>();
    Settle();
    ASSERT_FALSE(m_Hud->IsOpen());
    revived();
    Settle();
    EXPECT_TRUE(m_Hud->IsOpen());

    int opened = 0;
    m_Hud->Opened += [&opened] { ++opened; };
    revived();
    Settle();
    EXPECT_EQ(opened, 0);
}

} // namespace
