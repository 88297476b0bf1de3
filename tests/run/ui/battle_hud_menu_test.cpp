/*
 * Checks the battle HUD in a menu scene: when its pause button shows, whether its parts stay apart
 * on several screen sizes, how a revive reopens it, and how a menu over it takes the stick from
 * the finger. The fixture opens one HUD and keeps it in m_Hud. Tests act on it through routed
 * battle messages, direct calls, scene nodes switched on by hand or injected touches, with frames
 * stepped where layout, menus or input need them. The two layout tests return to 540 by 960 before
 * their screenshot.
 */
#include "run/ui/battle_hud_menu.h"
#include "combat/player/movement_stick.h"
#include "combat/units/combat_unit.h"
#include "core/states/game_state_message.h"
#include "core/util/scene/screen_util.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "rooms/exits/exit_pointer.h"
#include "support/menu_test.h"

/// A battle screen that opens over the HUD, as the NPC menus and the ability choice do.
class StickProbeScreen : public FullscreenMenuT<NullMenuData> {
    QUOR_TYPE(StickProbeScreen);

protected:
    void OnOpen(const Ref<NullMenuData>&) override {}
};

/// A dialog over the HUD.
class StickProbePopup : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(StickProbePopup);

public:
    // Keeps a touch beside the dialog from closing it, so the popup stays up during the injected
    // finger moves until the test calls CloseMenu.
    bool CloseOnBackgroundClicked() const override { return false; }

protected:
    void OnOpen(const Ref<NullMenuData>&) override {}
};

// The stick test's menu text names both types as keys, so they are registered under those names.
QUOR_REGISTER(StickProbeScreen) {}
QUOR_REGISTER(StickProbePopup) {}

namespace {

class BattleHUDMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddMenus(R"(/Hud: { template: "BattleHUDMenu" })");
        m_Hud = Menus()->OpenMenu<BattleHUDMenu>();
        Settle();
    }

    // Routes a bare state change with no room behind it, so a test can put the HUD into any state
    // directly.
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
    // The button is looked up afresh after every state, since a result from an earlier state says
    // nothing about the present one. The states follow a room from set-up to teardown, so both
    // changes are covered: hidden to shown at Active, and shown to hidden at Teardown.
    for (const Case& c :
         {Case{RoomStates::SettingUp, false}, Case{RoomStates::Pre, false}, Case{RoomStates::Active, true},
          Case{RoomStates::Complete, true}, Case{RoomStates::Post, true}, Case{RoomStates::Teardown, false}}) {
        Enter(c.state);
        EXPECT_EQ(static_cast<bool>(FindShown(m_Hud, "Pause")), c.shown) << static_cast<int>(c.state);
    }
    // The loop ended in Teardown with the button hidden. Going back to Active shows it again;
    // otherwise the tutorial check below would pass without DisableElementsForTutorial doing
    // anything.
    Enter(RoomStates::Active);
    Step();
    Screenshot("battle-hud");
    m_Hud->DisableElementsForTutorial();
    EXPECT_FALSE(FindShown(m_Hud, "Pause"));
    m_Hud->EnableElementsForTutorial();
    EXPECT_TRUE(FindShown(m_Hud, "Pause"));
}

TEST_F(BattleHUDMenuTest, AnEventRunsWaveCounterItsSecondsAndTheZoneCountdownLieApartOnEveryPhone) {
    // Switches the parts on by hand, without an event running, so that all of them are laid out at
    // the same time.
    for (const std::string_view path : {"SafeArea/Zones", "SafeArea/Zones/Waves", "SafeArea/Zones/ZoneTimer/Container"})
        m_Hud->GetTransform()->Find(path)->GetSceneObject()->SetActive(true);
    // Converts to screen space, so parts under different parents can be compared. The rect is read
    // anew at each call because it changes with the display size.
    const auto rect = [this](std::string_view path) {
        return Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(m_Hud->GetTransform()->Find(path)));
    };
    // Covers several shapes as well as sizes: 540x960 and 720x1280 are both 9:16, 540x1170 is
    // 9:19.5 and 1080x2400 is 9:20.
    const struct {
        int Width, Height;
    } phones[] = {{540, 960}, {540, 1170}, {1080, 2400}, {720, 1280}};
    for (const auto& [width, height] : phones) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetDisplaySize(width, height);
        // The layout has to follow the new size before any rect is read.
        Step(2);
        const Rect count = rect("SafeArea/Zones/Waves/Count");
        const Rect seconds = rect("SafeArea/Zones/Waves/Timer");
        const Rect zone = rect("SafeArea/Zones/ZoneTimer/Container");
        const Rect pause = rect("SafeArea/Pause");
        // Guards the checks below: a counter without width could pass the overlap checks without
        // proving anything.
        EXPECT_GT(count.width, 0);
        EXPECT_FALSE(zone.Overlaps(count)) << "the zone countdown covers the wave counter";
        EXPECT_FALSE(zone.Overlaps(seconds)) << "the zone countdown covers the wave's seconds";
        EXPECT_FALSE(count.Overlaps(seconds));
        EXPECT_FALSE(pause.Overlaps(count) || pause.Overlaps(zone));
        const Rect points = rect("SafeArea/Readouts");
        EXPECT_FALSE(points.Overlaps(count) || points.Overlaps(seconds) || points.Overlaps(zone))
            << "the zones' points pills keep to the left of the wave counter";
        // The countdown could also stay clear of the others by sliding off the screen, so its
        // minimum corner must lie within the display.
        EXPECT_TRUE(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)).Contains(zone.Min()));
    }
    engine::Screen::SetDisplaySize(540, 960);
    Step();
    Screenshot("battle-hud-zones");
}

TEST_F(BattleHUDMenuTest, TheRoomClearedBannerNeverOverlapsTheExitPointerOnAnyPhone) {
    const auto exit = m_Hud->GetSceneObject()->GetComponentInChildren<ExitPointer>(true);
    ASSERT_TRUE(exit);
    const auto shown = [this](std::string_view path) {
        const auto node = m_Hud->GetTransform()->Find(path);
        node->GetSceneObject()->SetActive(true);
        return Cast<engine::RectTransform>(node);
    };
    const auto pointer = shown("SafeArea/Exit/Pointer");
    const auto banner = shown("SafeArea/Exit/Banner");
    const struct {
        int Width, Height;
    } phones[] = {{540, 960}, {540, 1170}, {1080, 2400}, {720, 1280}, {600, 800}};
    for (const auto& [width, height] : phones) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        engine::Screen::SetDisplaySize(width, height);
        Step(2);
        const Rect area = Cast<engine::RectTransform>(exit->GetTransform())->GetRect();
        // Places the door on a grid that reaches 100 units beyond the area's lower and upper
        // edges, so doors outside it are tried too. For an area from -400 to 400, y runs from -500
        // to 500 in 21 rows; with three columns that makes 63 positions per phone.
        for (float y = area.YMin() - 100; y <= area.YMax() + 100; y += 50) {
            for (const float x : {area.XMin(), area.Center().x, area.XMax() - 100}) {
                exit->PointAt({x, y}, false);
                // The pointer gets a frame to take its new place before the rects are compared.
                Step();
                ASSERT_FALSE(Core::Util::ScreenRectForUIRect(pointer).Overlaps(Core::Util::ScreenRectForUIRect(banner)))
                    << "door at " << x << ", " << y;
            }
        }
    }
    engine::Screen::SetDisplaySize(540, 960);
    Step();
    exit->PointAt({0, 0}, false);
    Step();
    Screenshot("battle-hud-exit");
}

TEST_F(BattleHUDMenuTest, ARevivedHeroReopensTheClosedHudOnce) {
    const Ref<CombatUnit> hero = engine::SceneObject::Create("Hero")->AddComponent<CombatUnit>();
    const auto revived = [&hero] { BattleMessage::Route(BattleMessage::Type::Revived, hero); };
    Menus()->CloseMenu<BattleHUDMenu>();
    Settle();
    // Without this, a HUD that never closed would pass the reopening check below.
    ASSERT_FALSE(m_Hud->IsOpen());
    revived();
    Settle();
    EXPECT_TRUE(m_Hud->IsOpen());

    int opened = 0;
    // Subscribed only after the first reopening, so the counter sees the second revive alone; it
    // must stay at 0 because the HUD is already open.
    m_Hud->Opened += [&opened] { ++opened; };
    revived();
    Settle();
    EXPECT_EQ(opened, 0);
}

TEST_F(BattleHUDMenuTest, AMenuOverTheHudLetsTheStickGoTillTheFingerLandsAgain) {
    AddMenus(R"(/Screen: { template: "FullscreenFrame", StickProbeScreen: { use: "$fullscreenMenu" } },
                /Popup: { template: "PopupFrame", StickProbePopup: { use: "$popupMenu" } })");
    const Ref<MovementStick> stick = m_Hud->VStick();
    ASSERT_TRUE(stick);
    using engine::Input;
    // Drags are given in millimetres and turned into pixels, so they have the same physical length
    // at any density: at 10 pixels per millimetre, 20 mm is 200 pixels.
    const float mm = Core::Util::GetDPMM();
    const auto open = [](bool screen) {
        if (screen) return static_cast<bool>(Menus()->OpenMenu<StickProbeScreen>());
        return static_cast<bool>(Menus()->OpenMenu<StickProbePopup>());
    };
    // The same HUD and stick go through the whole cycle twice, so each round has to end with no
    // menu open and no finger down.
    for (const bool screen : {true, false}) {
        SCOPED_TRACE(screen ? "a full-screen menu" : "a popup");
        const Vector2 down = Cast<engine::RectTransform>(stick->GetTransform())->ScreenCenter();
        Input::InjectTouchDown(down);
        Step();
        Input::InjectTouchMove(down + Vector2(0, 20 * mm));
        Step();
        ASSERT_GT(stick->MovementVector().y, 0.5f) << "the stick steers before the menu";

        ASSERT_TRUE(open(screen));
        Step();
        EXPECT_FALSE(stick->IsMouseDown());
        EXPECT_EQ(stick->MovementVector(), Vector2(0, 0)) << "the hero walks on under the menu";
        // The finger is still down from before the menu opened; its moves must not reach the stick
        // while the menu is up.
        Input::InjectTouchMove(down + Vector2(10 * mm, 20 * mm));
        Settle();
        EXPECT_EQ(stick->MovementVector(), Vector2(0, 0));

        if (screen) {
            Menus()->CloseMenu<StickProbeScreen>();
        } else {
            Menus()->CloseMenu<StickProbePopup>();
        }
        Settle();
        ASSERT_TRUE(m_Hud->IsOpen());
        // Still the same touch, now with the menu gone. Moving it further must not wake the stick,
        // as only a new touch down may do that.
        Input::InjectTouchMove(down + Vector2(0, 25 * mm));
        Settle();
        EXPECT_FALSE(stick->IsMouseDown()) << "the finger that the menu took does not steer again";
        EXPECT_EQ(stick->MovementVector(), Vector2(0, 0));
        if (screen) Screenshot("battle-hud-stick-after-menu");
        // Ends the old touch, so the next touch down counts as a new one.
        Input::InjectTouchUp(down);
        Step();

        Input::InjectTouchDown(down);
        Step();
        Input::InjectTouchMove(down + Vector2(0, 20 * mm));
        Step();
        EXPECT_GT(stick->MovementVector().y, 0.5f) << "a new touch steers again";
        // Lifts the finger before the popup's round, which starts with its own touch down.
        Input::InjectTouchUp(down);
        Step(3);
    }
    TakeWarnings();
}

} // namespace
