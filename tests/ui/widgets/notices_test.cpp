/*
 * Checks when toasts and tooltips appear, give way and disappear, by stepping the game for set
 * times and reading the texts on screen. Toasts go through a queue in ToastOverlayMenu, which
 * shows them one after another, and tooltips open from a button built for the test or from a
 * direct call. The step lengths lie just before or just after a change, so they depend on the
 * durations of the toasts and their animations. A last test lays out the widgets of the kit on one
 * screen and checks that its buttons can be reached.
 */
#include "core/time/time_scale_manager.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/display/item_tooltips.h"
#include "items/keys/item_vis_data.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "support/ui.h"
#include "ui/buttons/uber_button.h"
#include "ui/popups/more_to_come_popup.h"
#include "ui/toasts/toast_overlay_menu.h"
#include "ui/tooltips/tooltip_button.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

class NoticeTest : public MenuTest {
protected:
    // Several tests name table rows by ID, such as "ChestOpened" and "Offline", so the tables are
    // loaded before each test.
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadStarterTables();
    }

    // The last argument is the duration: one second on screen, which the step lengths in the tests
    // count against.
    static void Toast(const char* title) { ToastOverlayMenu::EnqueueToast(New<RuntimeToast>(title, "", 1)); }

    // Gives an empty text when the element is not shown, so a test can compare against that
    // instead of checking for null. The word "template" in the call is required, because the type
    // of the label depends on TMenu.
    template <class TMenu>
    static std::string Shown(std::string_view name) {
        const auto label = FindShown(Menu<TMenu>(), name);
        return label ? label->template GetComponent<engine::Text>()->GetText() : "";
    }
    static std::string ToastTitle() { return Shown<ToastOverlayMenu>("Title"); }

    // The fields are pasted as they are into the TooltipUberButton block, so they must be written
    // as "Name: value" pairs separated by commas.
    static Ref<engine::SceneObject> AddTooltipButton(std::string_view anchor, std::string_view fields) {
        auto button = test::BuildObject(Concat(R"({ template: "IconButton", rect: { margin: 24, anchor: ")", anchor,
                                               R"(" }, TooltipUberButton: { Button: ".", )", fields, "} }"),
                                        test::CreateCanvas());
        Step();
        return button;
    }
};

TEST_F(NoticeTest, ToastsTakeTurnsAndOneWithoutAWidgetIsDropped) {
    // The overlay picks a widget by the exact type of the toast. Deriving from RuntimeToast is
    // therefore not enough, and this toast has no widget of its own.
    struct StrangeToast : RuntimeToast {
        using RuntimeToast::RuntimeToast;
    };
    Toast("First");
    ToastOverlayMenu::EnqueueToast(New<StrangeToast>("Strange", "", 1));
    ToastOverlayMenu::EnqueueToast("NoSuchRow");
    ToastOverlayMenu::EnqueueToast("ChestOpened");
    StepFor(1.1f);
    EXPECT_EQ(ToastTitle(), "First");
    EXPECT_FALSE(FindShown(Menu<ToastOverlayMenu>(), "Description"));

    // This makes 3.5 seconds in all. "First" has ended and the chest toast is showing; the two
    // entries between them were dropped and must not hold up the queue. At 4.1 seconds the chest
    // toast is gone as well.
    StepFor(2.4f);
    EXPECT_EQ(ToastTitle(), "Chest opened!") << "a row without a duration stays for the default one";
    // The whole list is compared, so the unknown row "NoSuchRow" has to be dropped without an
    // error of its own.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Couldn't find a ToastWidget for type: StrangeToast"});
    StepFor(0.6f);
    EXPECT_EQ(ToastTitle(), "");
}

TEST_F(NoticeTest, AHiddenToastComesBackForTheTimeItHadLeft) {
    const auto overlay = Menu<ToastOverlayMenu>();
    Toast("First");
    StepFor(0.5f);
    overlay->HideToasts(true);
    // Far longer than the toast's one second, so it would be gone by now if hidden time counted.
    StepFor(3);
    EXPECT_EQ(ToastTitle(), "");
    overlay->HideToasts(false);
    // Adds up to 1.05 seconds of visible time, 0.5 before the hiding and 0.55 after. The full
    // second is used up, but the toast is still on its way out and its title can be read.
    StepFor(0.55f);
    EXPECT_EQ(ToastTitle(), "First");

    // With no time left, the first toast is given up instead of kept for later. The next one can
    // then show at once, even though hiding is still on.
    overlay->HideToasts(true);
    Toast("Cuts the exit short");
    StepFor(0.5f);
    EXPECT_EQ(ToastTitle(), "Cuts the exit short");
    StepFor(1);
    overlay->HideToasts(false);
    // Neither toast may return here: the first was given up and the second has run its full time.
    EXPECT_EQ(ToastTitle(), "");
}

TEST_F(NoticeTest, AToastThatCameWhileAnotherWasHiddenWaitsForItsTurn) {
    // As when a level-up menu opens over a toast, and the chosen ability's toast comes as the menu closes.
    const auto overlay = Menu<ToastOverlayMenu>();
    Toast("Puzzle failed");
    StepFor(0.2f);
    overlay->HideToasts(true);
    StepFor(3);
    // The hidden toast has about 0.8 of its second left and so keeps its place. The new one has to
    // wait, in contrast to the test above, where the hidden toast had none left.
    Toast("Quick Hands");
    StepFor(0.1f);
    EXPECT_EQ(ToastTitle(), "");
    overlay->HideToasts(false);
    StepFor(0.5f);
    EXPECT_EQ(ToastTitle(), "Puzzle failed");
    // "Puzzle failed" had 0.2 seconds before the hiding and 0.5 after it, so it needs 0.3 more.
    // The rest of this step goes to its exit and to "Quick Hands", which is still within its own
    // second.
    StepFor(1.1f);
    EXPECT_EQ(ToastTitle(), "Quick Hands");
}

TEST_F(NoticeTest, ATooltipStaysOnScreenAndClosesWhenAnotherMenuOpens) {
    const auto button = AddTooltipButton("bottom-right", R"(TooltipDataID: "Offline")");
    test::Tap(button);
    Settle();
    EXPECT_EQ(Shown<TooltipOverlayMenu>("Title"), "You are offline");
    const auto tooltip = Menu<TooltipOverlayMenu>();
    const auto corners = Cast<engine::RectTransform>(FindShown(tooltip, "Window")->GetTransform())->WorldCorners();
    // Corner 3 is the bottom right one. The button sits 24 units from that corner of the screen,
    // so the window has to be moved inwards until it ends at the edges, x = 1080 and y = 0.
    EXPECT_NEAR(corners[3].x, 1080, 0.5);
    EXPECT_NEAR(corners[3].y, 0, 0.5);
    EXPECT_FALSE(TooltipData::TryOpenMenu(TooltipData::OutfitEquipUnlocked(), button->GetTransform(), false));

    MoreToComePopup::OpenItSelf();
    // There is no step in between: opening the other menu must close the tooltip within the same
    // call.
    EXPECT_FALSE(tooltip->IsOpen());
}

TEST_F(NoticeTest, ATooltipDisappearsAfterTwoSecondsOfGameTime) {
    const auto button = AddTooltipButton("top", R"(TooltipDataID: "Offline", AutoDisappear: true)");
    // A time scale of 0 stops game time. The three seconds stepped below would outlast the tooltip
    // if it counted real time; instead its two seconds begin once the event ends, so it is open
    // after 1.9 and closed after 2.1. Keep the returned number, as EndTimeEvent needs it.
    const int32_t pause = Core::TimeScaleManager::StartTimeEvent(0, false);
    test::Tap(button);
    StepFor(3);
    Core::TimeScaleManager::EndTimeEvent(pause);
    StepFor(1.9f);
    EXPECT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    StepFor(0.2f);
    EXPECT_FALSE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
}

TEST_F(NoticeTest, AMalformedDescriptionStillOpens) {
    struct Item : IItemVisData {
        std::string LocalizedName() const override { return "Sword"; }
        std::string LocalizedDescription() const override { return Description; }
        std::string PrimaryImageRaw() const override { return {}; }
        std::string SecondaryImage() const override { return {}; }
        Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override { return nullptr; }
        Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override { return nullptr; }
        std::string Description = "Deals {0:N0}";
    };
    const auto item = New<Item>();
    const auto data = New<VisDataToolTip>(item);
    // The N0 format groups thousands and drops decimals, so 1200 becomes "1,200".
    EXPECT_EQ(data->LocalizedDescription({1200}), "Deals 1,200");

    // Without its closing brace the placeholder cannot be formatted. The tooltip must open all the
    // same and show the title.
    item->Description = "Deals {0";
    const auto button = AddTooltipButton("top", "");
    ASSERT_TRUE(TooltipButtonBase::TrySetTooltipData(button, data));
    test::Tap(button);
    Settle();
    // Takes away whatever errors the broken text has logged; the test is about the menu opening,
    // not about the messages.
    TakeErrors();
    EXPECT_EQ(Menu<TooltipOverlayMenu>()->MenuState(), GameMenu::State::Open);
    EXPECT_EQ(Shown<TooltipOverlayMenu>("Title"), "Sword");
}

TEST_F(NoticeTest, TheTooltipTableNeedsItsRequiredRows) {
    // The table given here is a header and a single row, so the report must name "Offline" as
    // missing. A search is used because the report may hold other lines too.
    EXPECT_NE(test::ValidateTables({{"TooltipData", "ID\nCant_Collect_DailyDashReward"}})
                  .find("Required ID is missing:Offline"),
              std::string::npos);
}

TEST_F(NoticeTest, EveryControlOfTheKitCanBeTappedUnderAToast) {
    const auto screen = test::BuildObject(R"({
      template: "FullscreenFrame",
      /SafeArea: {
        /Ribbon: { template: "Ribbon", rect: { anchor: "top", width: 760, y: -70 }, /Title: { Text: { Text: "ARMOURY" } } },
        /Panel: {
          template: "Panel", rect: { size: [1000, 860], y: 20 },
          /Tabs: {
            rect: { anchor: "top", height: 112, margin: 36 },
            HorizontalLayoutGroup: { Spacing: 12, ControlWidth: true },
            /Gear: { template: "Tab", /Selected: { active: true }, /Label: { Text: { Text: "Gear" } } },
            /Relics: { template: "Tab", /Label: { Text: { Text: "Relics" } }, /Badge: { template: "Badge" } },
            /Outfits: { template: "Tab", /Label: { Text: { Text: "의상" } } },
          },
          /Well: { template: "Inset", rect: { margin: [36, 150, 36, 170] }, /List: { template: "ScrollView", /Content: {
            /A: { template: "ListRow", /Title: { Text: { Text: "Music" } }, /Detail: { Text: { Text: "On" } },
                  /Toggle: { template: "Toggle", rect: { anchor: "right", height: 96, margin: 28 }, /On: { active: true } } },
            /B: { template: "ListRow", /Title: { Text: { Text: "Sound" } }, /Detail: { Text: { Text: "Off" } },
                  /Toggle: { template: "Toggle", rect: { anchor: "right", height: 96, margin: 28 } } },
            /C: { template: "ListRow", /Title: { Text: { Text: "Dusk blade" } }, /Detail: { Text: { Text: "Level 12" } } },
          } } },
          /Bar: { template: "ProgressBar", rect: { anchor: "bottom", height: 60, margin: 60 },
                  Slider: { Value: 0.6 }, /Label: { Text: { Text: "12 / 20" } } },
        },
        /Buttons: {
          rect: { anchor: "bottom", height: 500 }, GridLayoutGroup: { CellSize: [320, 144], Spacing: [20, 20] },
          /A: { template: "Button", /Label: { Text: { Text: "PLAY" } } },
          /B: { template: "ButtonSecondary", /Label: { Text: { Text: "CLAIM" } } },
          /C: { template: "ButtonDanger", /Label: { Text: { Text: "SELL" } } },
          /D: { template: "ButtonNeutral", /Label: { Text: { Text: "BACK" } } },
          /E: { template: "Button", UberButton: { Active: false }, /Label: { Text: { Text: "LOCKED" } } },
        },
        /Close: { template: "CloseButton", rect: { anchor: "top-right", margin: 32 } },
        /Info: { template: "IconButton", rect: { anchor: "bottom-right", margin: 32 } },
      },
    })",
                                          test::CreateCanvas());
    // Queued before the taps are checked, so that the toast lies over the screen and would show up
    // as a blocker if it caught them.
    ToastOverlayMenu::EnqueueToast("ChestOpened");
    Settle();
    // Goes through the buttons found in the layout, so one added there is covered without a change
    // here. The "LOCKED" one counts too: an inactive button still has to take taps, since it has
    // callbacks of its own for them.
    for (const auto& button : screen->GetComponentsInChildren<UberButton>()) {
        EXPECT_TRUE(test::CanTap(button->GetSceneObject())) << button->GetSceneObject()->Path();
    }
    // The path follows the names in the layout above and has to change with them.
    TooltipData::TryOpenMenu(TooltipData::Offline(), screen->GetTransform()->Find("SafeArea/Info"), false);
    Settle();
    Screenshot("kit");
}

} // namespace
