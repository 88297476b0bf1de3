/*
 * Opens the toast overlay and a challenge row as they appear in the game, taps them, and reads the
 * outcome back from the scene objects by path. The overlay tests pass a list of toast records to
 * OpenMenu and inspect the widgets that the menu made from them. The row test builds a widget from
 * an inline scene description and gives it two records in turn. Time is stepped between an action
 * on a menu and the check of it, because menus open and close over several frames.
 */
#include "liveops/challenges/challenge_overlay_menu.h"

#include "core/build_config.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"
#include "liveops/challenges/base_challenge_widget.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/test_challenges.h"
#include "support/ui.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

using testing::HasSubstr;

namespace {

// The path is relative to root and has to name an existing child that carries a Text, since each
// link of the chain is followed at once.
std::string TextOf(const Ref<engine::Component>& root, std::string_view path) {
    return root->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Text>()->GetText();
}

struct ChallengeOverlayTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        AddMenus(R"(/ChallengeOverlayMenu: { template: "ChallengeOverlayMenu" })");
    }

    static Ref<ChallengeOverlayData> Toasts(std::vector<Ref<IChallengeToastData>> toasts) {
        return New<ChallengeOverlayData>(std::move(toasts));
    }
};

TEST_F(ChallengeOverlayTest, AToastCapsItsEndAtTheTargetAndCompletesThere) {
    // A task challenge at 8 of 10 with 5 pending.
    const auto done = New<ChallengeToastData>("TXT_TaskTitle_Achievements", "TXT_AdLimit_Shared", 8, 13, 10, 1);
    // This toast starts above both its end and its target. Only the end is capped, so the start
    // stays 12, and an end of 5 against 10 leaves the toast incomplete.
    const auto halfway = New<ChallengeToastData>("TXT_TaskTitle_Achievements", "TXT_AdLimit_Shared", 12, 5, 10, 0.5f);
    EXPECT_EQ(done->EndingValue(), 10);
    EXPECT_EQ(done->LocalizedToast(), "10/10 left today");
    EXPECT_EQ(halfway->StartingValue(), 12);

    Menus()->OpenMenu<ChallengeOverlayMenu>(Toasts({done, halfway}));
    Settle();
    const auto menu = Menu<ChallengeOverlayMenu>();
    ASSERT_EQ(menu->Widgets().size(), 2u);
    const Ref<ChallengeOverlayWidget>& first = menu->Widgets()[0];
    const Ref<ChallengeOverlayWidget>& second = menu->Widgets()[1];
    EXPECT_EQ(TextOf(first, "Header"), "Achievements");
    EXPECT_EQ(TextOf(first, "Bar/Label"), "10/10");
    EXPECT_EQ(TextOf(second, "Bar/Label"), "5/10");
    EXPECT_EQ(first->GetTransform()->Find("Bar")->GetSceneObject()->GetComponent<engine::Slider>()->GetValue(), 1);
    EXPECT_TRUE(first->GetTransform()->Find("Check")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(second->CompleteController->IsPlaying());
    EXPECT_FALSE(second->GetTransform()->Find("Check")->GetSceneObject()->ActiveSelf());
    EXPECT_LT(test::ScreenPointOf(second).y, test::ScreenPointOf(first).y);
    StepFor(1);
    Screenshot("challenge-overlay");
}

TEST_F(ChallengeOverlayTest, ItClosesAfterFourRealSecondsOrOnATap) {
    const auto toast = New<ChallengeToastData>("TXT_TaskTitle_Achievements", "TXT_AdLimit_Shared", 1, 2, 10, 1);
    Menus()->OpenMenu<ChallengeOverlayMenu>(Toasts({toast}));
    // The two steps enclose the limit: at 3.5 seconds the overlay is still open, and at 4.5 it has
    // closed by itself.
    StepFor(3.5f);
    EXPECT_TRUE(Menu<ChallengeOverlayMenu>()->IsOpen());
    StepFor(1);
    EXPECT_FALSE(Menu<ChallengeOverlayMenu>()->IsOpenOrBackgrounded());

    Menus()->OpenMenu<ChallengeOverlayMenu>(Toasts({toast}));
    Settle();
    // The tap comes as soon as the overlay has settled, so that the shade closes it and not the
    // timer.
    test::Tap(Menu<ChallengeOverlayMenu>()->GetTransform()->Find("SafeArea/Shade"));
    Settle();
    EXPECT_FALSE(Menu<ChallengeOverlayMenu>()->IsOpenOrBackgrounded());

    // Nothing to show is a developer's mistake, and the overlay then stays.
    Core::BuildConfig::Current().IsRelease = true;
    Menus()->OpenMenu<ChallengeOverlayMenu>(Toasts({}));
    // Five seconds are past the four that close a filled overlay, so a menu still open here shows
    // that the timed close did not happen.
    StepFor(5);
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("menuData.ChallengeToastData is null or empty.")));
    EXPECT_TRUE(Menu<ChallengeOverlayMenu>()->IsOpen());
}

/// A row of test records, without rewards.
class TestChallengeWidget : public BaseChallengeWidget<test::TestChallenge> {
    QUOR_TYPE(TestChallengeWidget);

public:
    // May be called again on the same row, which from then on follows the new record only.
    void Setup(const Ref<test::TestChallenge>& info) { SetupBase(info); }

private:
    Ref<ItemDispenserData> RewardDispenser() const override { return nullptr; }
};

} // namespace

// The scene description in the test names this class as text, so the class has to be registered
// for reflection.
QUOR_REGISTER(TestChallengeWidget) {}

namespace {

using ChallengeWidgetTest = MenuTest;

TEST_F(ChallengeWidgetTest, ARowFollowsItsRecordAndExplainsAClaimItCannotMake) {
    test::LoadStarterTables();
    const auto canvas = test::CreateCanvas();
    // The strings given to the widget are paths below its own object, and the entries that start
    // with a slash create the children they name.
    const auto row = test::BuildObject(R"({
        rect: { size: [900, 300] },
        TestChallengeWidget: {
            DescriptionText: "Text", ProgressSlider: "Bar", CurrentProgressText: "Current", TargetProgressText: "Target",
            ListItemExample: "Rewards/Tile", ListItemParent: "Rewards", ClaimButton: "Claim",
        },
        /Text: { rect: { size: [600, 60] }, Text: {} },
        /Bar: { template: "ProgressBar" },
        /Current: { rect: { size: [100, 60] }, Text: {} },
        /Target: { rect: { size: [100, 60] }, Text: {} },
        /Rewards: { rect: { size: [300, 150] }, /Tile: { template: "DispenserTile" } },
        /Claim: { template: "Button", rect: { anchor: "right", size: [200, 100] } },
    })",
                                       canvas)
                         ->GetComponent<TestChallengeWidget>();
    // Progress of 12 against a target of 10 makes the row claimable, and the count is shown capped
    // at 10.
    const auto first = New<test::TestChallenge>("Task1", "Kills", 10, 12);
    const auto second = New<test::TestChallenge>("Task1", "Hits", 10, 4);
    row->Setup(first);
    EXPECT_TRUE(row->IsClaimable());
    EXPECT_EQ(TextOf(row, "Current"), "10");
    EXPECT_EQ(TextOf(row, "Target"), "10");

    row->Setup(second);
    EXPECT_EQ(row->GetState(), ChallengeWidgetBase::State::Default);
    EXPECT_EQ(TextOf(row, "Current"), "4");
    // The first record changes after the row has moved on to the second. A row still listening to
    // it would turn claimed here.
    first->IsClaimedValue = true;
    first->OnProgressChanged();
    EXPECT_EQ(row->GetState(), ChallengeWidgetBase::State::Default);

    // Reads the title only while the tooltip is open, so that a tooltip that did not come up gives
    // "(closed)" and not the title of an earlier one.
    const auto tooltip = [] {
        const auto menu = Menu<TooltipOverlayMenu>();
        return menu->IsOpen() ? menu->MenuData()->Title() : std::string("(closed)");
    };
    test::Tap(row->GetTransform()->Find("Claim"));
    Settle();
    EXPECT_EQ(tooltip(), "Not done yet");
    StepFor(5);

    second->IsClaimedValue = true;
    second->OnProgressChanged();
    EXPECT_TRUE(row->IsClaimed());
    // A claimed row shows its target as the count: the record was made with a progress of 4, yet
    // the text reads 10.
    EXPECT_EQ(TextOf(row, "Current"), "10");
    test::Tap(row->GetTransform()->Find("Claim"));
    Settle();
    EXPECT_EQ(tooltip(), "Already claimed");
}

} // namespace
