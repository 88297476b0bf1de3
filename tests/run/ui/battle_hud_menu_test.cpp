#include "run/ui/battle_hud_menu.h"
#include "app/states/game_state_message.h"
#include "combat/player/movement_stick.h"
#include "combat/units/combat_unit.h"
#include "core/util/scene/screen_util.h"
#include "engine/gfx/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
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

TEST_F(BattleHUDMenuTest, AnEventRunsWaveCounterItsSecondsAndTheZoneCountdownLieApartOnEveryPhone) {
    for (const std::string_view path : {"SafeArea/Zones", "SafeArea/Zones/Waves", "SafeArea/Zones/ZoneTimer/Container"})
        m_Hud->GetTransform()->Find(path)->GetSceneObject()->SetActive(true);
    const auto rect = [this](std::string_view path) {
        return Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(m_Hud->GetTransform()->Find(path)));
    };
    const struct {
        int Width, Height;
    } phones[] = {{540, 960}, {540, 1170}, {1080, 2400}, {720, 1280}};
    for (const auto& [width, height] : phones) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetDisplaySize(width, height);
        Step(2);
        const Rect count = rect("SafeArea/Zones/Waves/Count");
        const Rect seconds = rect("SafeArea/Zones/Waves/Timer");
        const Rect zone = rect("SafeArea/Zones/ZoneTimer/Container");
        const Rect pause = rect("SafeArea/Pause");
        EXPECT_GT(count.width, 0);
        EXPECT_FALSE(zone.Overlaps(count)) << "the zone countdown covers the wave counter";
        EXPECT_FALSE(zone.Overlaps(seconds)) << "the zone countdown covers the wave's seconds";
        EXPECT_FALSE(count.Overlaps(seconds));
        EXPECT_FALSE(pause.Overlaps(count) || pause.Overlaps(zone));
        const Rect points = rect("SafeArea/Readouts");
        EXPECT_FALSE(points.Overlaps(count) || points.Overlaps(seconds) || points.Overlaps(zone))
            << "the zones' points pills keep to the left of the wave counter";
        EXPECT_TRUE(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)).Contains(zone.Min()));
    }
    engine::Screen::SetDisplaySize(540, 960);
    Step();
    Screenshot("battle-hud-zones");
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
