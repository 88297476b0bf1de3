/*
 * Opens confirm dialogs, a confirm panel, a notice and the system popup, taps their elements by
 * name, and checks which callbacks ran. Callbacks made by Note add a letter or word to one shared
 * string, so a single comparison shows which answers came, how often and in what order. The menus
 * are reached through Menus(), while the system popup is driven by static calls that act on the
 * instance a test has built beforehand. Time moves forward only when a test steps or settles,
 * which lets it act in the middle of a close.
 */
#include "core/build_config.h"
#include "engine/device/clipboard.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/text/localizer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "probe_menus.h"
#include "support/content.h"
#include "support/ui.h"
#include "support/url_catcher.h"
#include "ui/popups/confirm_panel.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/popups/more_to_come_popup.h"
#include "ui/popups/system_popup.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

/// A panel whose close lasts long enough for a second tap.
class PanelProbe : public BaseConfirmPanel<IConfirmMenudata> {
    // The panel test means to close through the Ok button alone, so taps on the background are
    // ruled out as a way to close.
    bool CloseOnBackgroundClicked() const override { return false; }
};

// The panel test names PanelProbe as a component in its layout text, which takes a registered
// type.
QUOR_REGISTER(PanelProbe) {}

namespace {

class PopupTest : public ProbeMenuTest {
protected:
    // Appends instead of assigning, so an answer that ran twice reads "AA" and cannot pass for
    // one. The delegate holds the address of m_Answers and must not run after the fixture is gone.
    Delegate<void()> Note(std::string answer) {
        return [answers = &m_Answers, answer] { *answers += answer; };
    }

    // Accept is shown in every question. The reject and cancel callbacks are set even when their
    // buttons are hidden, so a dialog that ran a hidden choice would leave its letter in
    // m_Answers.
    Ref<ConfirmationData> Question(bool reject, bool cancel) {
        auto data = New<ConfirmationData>();
        data->LocalizedTitle = "Leave the run?";
        data->LocalizedMessage = "You keep the coins you found, but this chapter starts again from its first room.";
        data->LocalizedAcceptText = "Stay";
        data->LocalizedRejectText = "Leave";
        data->LocalizedCancelText = "Cancel";
        data->ShowAcceptButton = true;
        data->ShowRejectButton = reject;
        data->ShowCancelButton = cancel;
        data->OnAcceptClicked = Note("A");
        data->OnRejectClicked = Note("R");
        data->OnCancelClicked = Note("C");
        return data;
    }

    // The found element is used without a check, so call this for elements that are on screen. To
    // test that one is absent, use FindShown alone.
    static std::string TextOf(const Ref<engine::Component>& root, std::string_view name) {
        return FindShown(root, name)->GetComponentInChildren<engine::Text>()->GetText();
    }

    /// With a close animation long enough for a second tap.
    static Ref<SystemPopup> CreateSystemPopup() {
        // Build this before the first static SystemPopup call of a test: those calls show their
        // content on this instance, and the returned reference is what the test reads and taps.
        return test::BuildObject(R"({ template: "SystemPopup",
                                      SystemPopup: { CloseController: [{ DererevWait: { Duration: 1 } }] } })")
            ->GetComponent<SystemPopup>();
    }

    std::string m_Answers;
};

TEST_F(PopupTest, TheDialogShowsItsRecordAndTakesOneAnswer) {
    Menus()->OpenMenu<HomeProbe>();
    const auto data = Question(true, false);
    data->PopupType = PopupMenuType::Resume_Run;
    data->ShowMoreInfoButton = data->ShowBackground = true;
    data->MoreInfoButtonData = SimpleTooltip::CreateSimple("Tooltip_Offline_Title", "Tooltip_Offline_Desc");
    const auto dialog = Menus()->OpenMenu<GenericConfirmMenu>(data);
    Settle();
    Screenshot("confirm");
    // The record holds "Leave the run?", so this also checks that the dialog puts its texts in
    // capitals.
    EXPECT_EQ(TextOf(dialog, "Title"), "LEAVE THE RUN?");
    EXPECT_EQ(TextOf(dialog, "Reject"), "LEAVE");
    EXPECT_FALSE(FindShown(dialog, "Cancel"));
    // The ID comes from the record's PopupType: Resume_Run turns into "resume_run". The UUID is
    // the record's own GUID, which ties the open dialog to this one question.
    EXPECT_EQ(dialog->ID(), "resume_run");
    EXPECT_EQ(dialog->UUID(), data->GUID);

    TapAndSettle(dialog, "MoreInfo");
    EXPECT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    // A bare tap without settling, because the next line needs the state right after it: the
    // tooltip closes at once, while the answer comes some steps later.
    test::Tap(FindShown(dialog, "Accept"));
    EXPECT_FALSE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    ASSERT_TRUE(StepUntil([&] { return !m_Answers.empty(); }, 1)) << "the tap that closed the tooltip answers too";
    // The callback has run but the dialog is still closing. The back key and the direct accept
    // call below both fall into that time and must add nothing; a leak would read "AR" or "AA".
    EXPECT_EQ(dialog->MenuState(), GameMenu::State::Closing);
    PressBack();
    dialog->OnAcceptButtonClicked();
    Settle();
    EXPECT_EQ(m_Answers, "A");
    EXPECT_EQ(dialog->ActionDone(), "accept");
}

TEST_F(PopupTest, TheBackKeyPrefersCancelToRejectAndNeverAccepts) {
    // Columns are reject shown, cancel shown, expected letters and expected action. With both
    // buttons the back key picks cancel, with reject alone it picks reject, and with neither the
    // close is still recorded as "cancel".
    const std::tuple<bool, bool, const char*, const char*> cases[] = {
        {true, true, "C", "cancel"}, {true, false, "R", "reject"}, {false, false, "", "cancel"}};
    for (const auto& [reject, cancel, answers, action] : cases) {
        const auto dialog = Menus()->OpenMenu<GenericConfirmMenu>(Question(reject, cancel));
        Settle();
        if (cancel) Screenshot("confirm_three");
        PressBack();
        Settle();
        // Taking the letters out resets the log for the next row. Left in place, the "C" of the
        // first row would turn the second into "CR".
        EXPECT_EQ(std::exchange(m_Answers, {}), answers);
        EXPECT_EQ(dialog->ActionDone(), action);
        EXPECT_FALSE(Menus()->TopMenu());
    }
}

TEST_F(PopupTest, ADestructiveAcceptTakesTheWarningColoursForThatOpeningOnly) {
    const auto spriteOfAccept = [](const Ref<GenericConfirmMenu>& dialog) {
        return FindShown(dialog, "Accept")->GetComponent<engine::Image>()->GetSprite()->Name();
    };
    const auto leave = Question(true, false);
    leave->AcceptIsDestructive = true;
    const auto dialog = Menus()->OpenMenu<GenericConfirmMenu>(leave);
    Settle();
    Screenshot("confirm_destructive");
    EXPECT_EQ(spriteOfAccept(dialog), "kit_button_rose");
    EXPECT_EQ(FindShown(dialog, "Reject")->GetComponent<engine::Image>()->GetSprite()->Name(), "kit_button_slate");
    TapAndSettle(dialog, "Reject");

    // The returned menu is not kept, since the same dialog object serves both openings. That is
    // why the old reference can show whether the rose sprite was left behind.
    Menus()->OpenMenu<GenericConfirmMenu>(Question(true, false));
    Settle();
    EXPECT_EQ(spriteOfAccept(dialog), "kit_button_amber");
}

TEST_F(PopupTest, AnAnswerMayAskTheNextQuestion) {
    const auto first = Question(false, false);
    // This replaces the "A" callback of the first question, so the log ends as "R" alone. The
    // second question opens in the same dialog while the first answer is still being handled, and
    // the Reject tap through the old reference reaches it.
    first->OnAcceptClicked = [next = Question(true, false)] { Menus()->OpenMenu<GenericConfirmMenu>(next); };
    const auto dialog = Menus()->OpenMenu<GenericConfirmMenu>(first);
    Settle();
    TapAndSettle(dialog, "Accept");
    TapAndSettle(dialog, "Reject");
    EXPECT_EQ(m_Answers, "R");
    EXPECT_FALSE(Menus()->TopMenu());
}

TEST_F(PopupTest, AConfirmPanelRunsItsCallbackOnce) {
    struct Data : IConfirmMenudata {
        std::string Title() const override { return "Title"; }
        std::string Description() const override { return {}; }
        Delegate<void()> Callback() const override { return Action; }
        // The callback just logs and does not close anything, so the Closed state at the end
        // depends on this flag.
        bool IsAutoClose() const override { return true; }
        Delegate<void()> Action;
    };
    AddMenus(R"(/Panel: { template: "PopupFrame", /Ok: { template: "Button", Button: {} },
                          PanelProbe: { ConfirmButton: "Ok", Close: [{ DererevWait: { Duration: 1 } }] } })");
    const auto data = New<Data>();
    data->Action = Note("A");
    const auto panel = Menus()->OpenMenu<PanelProbe>(data);
    TapAndSettle(panel, "Ok");
    TapAndSettle(panel, "Ok");
    EXPECT_EQ(m_Answers, "A");
    EXPECT_EQ(panel->MenuState(), GameMenu::State::Closed);
}

TEST_F(PopupTest, TheNoticeRunsItsActionOnceClosed) {
    engine::Localizer::SetCurrentLanguage("Korean");
    Menus()->OpenMenu<HomeProbe>();
    const auto notice = Menus()->OpenMenu<MoreToComePopup>(New<MoreToComePopupData>(Note("done")));
    Settle();
    Screenshot("notice");
    // "Continue" is the name of the element and not its label, so the tap does not depend on the
    // language set above.
    TapAndSettle(notice, "Continue");
    EXPECT_EQ(m_Answers, "done");
}

TEST_F(PopupTest, TheSystemPopupPausesUntilItsOneAnswer) {
    const auto popup = CreateSystemPopup();
    Menus()->OpenMenu<HomeProbe>();
    SystemPopup::Open("Update ready", "A new version is waiting.", "", Note("A"), "Later", Note("D"));
    // Open does not queue: a call made while a popup is showing is dropped. Were it kept, it would
    // appear after the first answer, and the checks for the restored time scale and the hidden
    // root would fail.
    SystemPopup::Open("Ignored", "");
    Settle();
    Screenshot("system");
    EXPECT_EQ(TextOf(popup, "Title"), "QX Update ready");
    EXPECT_EQ(TextOf(popup, "Accept"), "OK");
    EXPECT_EQ(engine::Time::TimeScale(), 0);

    TapAndSettle(popup, "Decline");
    // A second answer during or after the close must count for nothing: the log stays "D" instead
    // of "DA", and the result stays Decline.
    TapAndSettle(popup, "Accept");
    EXPECT_EQ(m_Answers, "D");
    EXPECT_EQ(SystemPopup::Result(), SystemPopup::CloseResult::Decline);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(FindShown(popup, "Root"));
}

TEST_F(PopupTest, TheSystemPopupsBugButtonsCopyAndMailTheDebugInformation) {
    const auto popup = CreateSystemPopup();
    // Has to exist before Report is tapped, so that the mail link ends up in Urls().
    const UrlCatcher opener;
    SystemPopup::DevOpen("Broken", "Something went wrong.", Note("A"));
    Settle();
    Screenshot("developer");
    EXPECT_EQ(TextOf(popup, "Title"), "QX Broken");
    EXPECT_EQ(TextOf(popup, "DevText"), "Something went wrong.");
    EXPECT_FALSE(FindShown(popup, "Message"));
    // Neither Bug nor Report answers the popup. It stays open through both, and the later Accept
    // still runs its callback.
    TapAndSettle(popup, "Bug");
    EXPECT_THAT(engine::Clipboard::Text(), testing::StartsWith("uid: ?-"));
    TapAndSettle(popup, "Report");
    ASSERT_EQ(opener.Urls().size(), 1u);
    EXPECT_THAT(opener.Urls()[0], testing::StartsWith("mailto:"));
    EXPECT_THAT(opener.Urls()[0], testing::HasSubstr("Do%20not%20modify%20anything%20below%20here"));
    TapAndSettle(popup, "Accept");
    EXPECT_EQ(m_Answers, "A");

    // A player's message shows its developer body below it in a development build only.
    SystemPopup::Open("Offline", "No connection.", "", nullptr, "", nullptr, "", "request 7 timed out");
    Settle();
    EXPECT_EQ(TextOf(popup, "DevText"), "request 7 timed out");
    EXPECT_TRUE(FindShown(popup, "Message"));
    TapAndSettle(popup, "Accept");
    // Set last, because the checks above need a development build. From here the developer body
    // stays hidden even when one is passed, and DevOpen opens nothing.
    Core::BuildConfig::Current().IsRelease = true;
    SystemPopup::Open("Offline", "No connection.", "", nullptr, "", nullptr, "", "request 8 timed out");
    Settle();
    EXPECT_FALSE(FindShown(popup, "DevBody"));
    TapAndSettle(popup, "Accept");
    SystemPopup::DevOpen("Broken", "Something went wrong.");
    Settle();
    EXPECT_FALSE(SystemPopup::IsMenuOpen());
}

TEST_F(PopupTest, ASystemPopupReopenedByItsCallbackStillEndsItsPause) {
    const auto popup = CreateSystemPopup();
    SystemPopup::Open("First", "", "", [] { SystemPopup::Open("Second", ""); });
    // Unlike Open, OpenAsync waits for its turn while another popup is showing, and its task
    // completes once its own popup has been answered.
    const auto third = Core::TaskManager::Instance()->CreateTask(SystemPopup::OpenAsync("Third", ""))->Start();
    Settle();
    // "Second" comes before "Third" although it was asked for later, because it opens inside the
    // first answer, before the waiting task gets its turn. The game must stay paused across all
    // three, and the last answer must bring the time scale back to 1; a pause started for each
    // popup but ended once would leave it at 0.
    for (const char* title : {"QX First", "QX Second", "QX Third"}) {
        EXPECT_EQ(TextOf(popup, "Title"), title);
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_FALSE(third->Complete());
        TapAndSettle(popup, "Accept");
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(third->Complete());
}

} // namespace
