/*
 * Taps through the account settings menu, the credits popup and the banned popup and checks both
 * what they show and what they send out. A settings test calls Open first: it picks the build
 * flavour, creates the account and audio objects, registers the menu template and routes analytics
 * changes and opened links into an Outbox. Reopen then puts the menu on screen, and a later call
 * to it shows whether a change was kept outside the menu. The mixer, the preferences and the
 * clipboard are reached through static calls, so results are read from there too.
 */
#include "engine/storage/settings.h"
#include "account/account_banned_popup.h"
#include "account/credits/in_game_credits_popup.h"
#include "account/settings/account_settings_menu.h"
#include "analytics/model/analytics_message.h"
#include "app/config/endpoint_manager.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "data/values/global_tunables.h"
#include "engine/device/clipboard.h"
#include "engine/device/url_opener.h"
#include "engine/ui/graphics/text.h"
#include "fx/audio/audio_mixer_manager.h"
#include "platform/device/customer_support.h"
#include "platform/notifications/notification_manager.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/scripted_server.h"
#include "support/temp_folder.h"
#include "support/ui.h"
#include "ui/buttons/uber_button.h"
#include "ui/toasts/toast_overlay_menu.h"

namespace {

using Texts = std::vector<std::string>;

/// What leaves the menu for the outside.
struct Outbox : virtual Object {
    // Joins the setting and its new state into one text, such as "music off", so a single
    // comparison covers which changes were sent, in what order and how often.
    void OnChange(const AnalyticsSettingsChange& change) {
        Changes.push_back(change.SettingsID() + " " + change.Modality);
    }
    void OnUrl(const std::string& url) { Urls.push_back(url); }

    Texts Changes;
    Texts Urls;
};

class SettingsMenuTest : public MenuTest {
protected:
    // The flavour has to be set before the menu opens, because it decides which rows are shown.
    // Analytics and links are hooked up before Reopen, so that nothing sent while the menu opens
    // is missed.
    void Open(Core::BuildFlavour flavour) {
        Core::BuildConfig::Current().Flavour = flavour;
        test::CreateAccount();
        test::InstantiateStarter("AudioManager");
        AddMenus(R"(/Settings: { template: "AccountSettingsMenu" })");
        AnalyticsMessage::RegisterAction(AnalyticsMessage::Type::SettingsChanged,
                                         Bind(m_Outbox.Get(), &Outbox::OnChange));
        engine::RedirectOpenedUrls(Bind(m_Outbox.Get(), &Outbox::OnUrl));
        Reopen();
    }

    // The first call, from Open, finds m_Menu still null and just opens. A later call closes the
    // menu and lets it settle before opening it again.
    void Reopen() {
        if (m_Menu) m_Menu->CloseMenu();
        Settle();
        m_Menu = Menus()->OpenMenu<AccountSettingsMenu>();
        Settle();
    }

    // The redirect leads to this fixture's outbox but is set through a free function, so it is
    // taken away here; otherwise it would still be in place when the next test runs.
    void TearDown() override {
        engine::RedirectOpenedUrls(nullptr);
        MenuTest::TearDown();
    }

    // The row must be shown, since the search result is used without a check. The first button
    // below it is taken, and at(0) throws if the row has none.
    Ref<UberButton> Control(std::string_view row) const {
        return FindShown(m_Menu, row)->GetTransform()->GetComponentsInChildren<UberButton>().at(0);
    }

    void PressLinksThatNothingCanOpen(Core::BuildFlavour flavour, const Texts& rows);

    Ref<AccountSettingsMenu> m_Menu;
    Ref<Outbox> m_Outbox = New<Outbox>();
    ScriptedServer m_Endpoints;
};

using CreditsTest = MenuTest;
using BannedPopupTest = MenuTest;

} // namespace

TEST_F(SettingsMenuTest, SwitchesChangeTheirSettingAndIgnoreAPressWhileMoving) {
    Open(Core::BuildFlavour::Tavorin);
    const auto music = Control("Music");
    const float knobOn = test::ScreenPointOf(FindShown(music, "Knob")).x;

    test::Tap(music);
    // After 0.07 seconds the knob is still moving, so the second tap must be ignored. Were it
    // taken, the music would be on again and Changes would hold a further music entry.
    StepFor(0.07f);
    test::Tap(music);
    Settle();
    test::Tap(Control("Store"));
    Settle();
    EXPECT_TRUE(AudioMixerManager::Instance()->IsMusicMuted());
    EXPECT_FALSE(AudioMixerManager::Instance()->IsSFXMuted());
    EXPECT_FALSE(NotificationManager::Instance()->GetChannelState("Store"));
    EXPECT_EQ(m_Outbox->Changes, (Texts{"music off", "notification_store off"}));
    Screenshot("settings_switches_off");

    Reopen();
    // The off position lies 80 to the left of the on position measured before the first tap.
    // Finding the knob there after reopening shows that the switch is drawn from the stored state.
    EXPECT_NEAR(test::ScreenPointOf(FindShown(music, "Knob")).x, knobOn - 80, 1);
    test::Tap(music);
    Settle();
    EXPECT_FALSE(AudioMixerManager::Instance()->IsMusicMuted());
    EXPECT_NEAR(test::ScreenPointOf(FindShown(music, "Knob")).x, knobOn, 1);

    // Muted behind the menu's back, so the reopened switch has to read the mixer and not remember
    // its own last position.
    AudioMixerManager::Instance()->MuteSFX(true);
    Reopen();
    EXPECT_FALSE(Control("Effects")->IsActive());
}

TEST_F(SettingsMenuTest, TheTavorinFlavourHidesWhatItsServiceOwns) {
    Open(Core::BuildFlavour::Tavorin);
    for (const char* name : {"SignIns", "Language", "Terms", "Community", "Ads"})
        EXPECT_FALSE(FindShown(m_Menu, name)) << name;

    // Three rows are pressed but two links are expected: the player ID row copies the account ID
    // to the clipboard and opens nothing.
    for (const char* name : {"Support", "Delete", "PlayerID"}) TapAndSettle(m_Menu, name);
    EXPECT_EQ(m_Outbox->Urls,
              (Texts{GlobalTunableDB::TavorinSupportLink(), GlobalTunableDB::TavorinDeleteAccountLink()}));
    EXPECT_EQ(engine::Clipboard::Text(), test::AccountID);
}

/// Each press of a link row, with nothing on this machine to open links, shows one toast that says so.
void SettingsMenuTest::PressLinksThatNothingCanOpen(Core::BuildFlavour flavour, const Texts& rows) {
    m_Endpoints.SetHandler([](const auto&) {
        return ScriptedServer::Reply{.Body = R"({"TOSURL": "https://a.test/terms", "PrivacyURL": "https://a.test/p"})"};
    });
    engine::Settings::Set("endpoints", m_Endpoints.Url("/"));
    // The documents must have arrived before the rows are pressed, so that Terms and Privacy have
    // a link and the toast is about opening it, not about a missing address.
    ASSERT_TRUE(StepUntil([] { return EndpointManager::Instance()->Initialized(); }, 5));
    const TempFolder noPrograms;
    // Copied into a string, because setenv may invalidate the text that getenv points to.
    const std::string path = std::getenv("PATH");
    setenv("PATH", noPrograms.Path().c_str(), 1);
    Open(flavour);
    // Open has just installed the redirect, which would swallow the links. Without it a press goes
    // on to look for a program, and PATH now names an empty folder.
    engine::RedirectOpenedUrls(nullptr);
    CustomerSupportManager::Instance()->Initialize();
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        TapAndSettle(m_Menu, row);
        const auto shown = FindShown(Menu<ToastOverlayMenu>(), "RuntimeToast");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetComponentInChildren<engine::Text>()->GetText(), "Not on this device");
        if (row == rows.front()) Screenshot("settings_link_unavailable");
        // Long enough for the toast to go. A second toast from the same press would still be found
        // here, and the next row starts with none on screen.
        StepFor(4);
        EXPECT_FALSE(FindShown(Menu<ToastOverlayMenu>(), "RuntimeToast")) << "one toast for one press";
    }
    setenv("PATH", path.c_str(), 1);
}

TEST_F(SettingsMenuTest, ALinkThatNothingCanOpenIsSaidOnScreenOncePerPress) {
    PressLinksThatNothingCanOpen(Core::BuildFlavour::Tavorin, {"Support", "Delete", "Privacy"});
}

TEST_F(SettingsMenuTest, ALinkOfThePublisherFlavourThatNothingCanOpenIsSaidToo) {
    PressLinksThatNothingCanOpen(Core::BuildFlavour::Publisher, {"Support", "Delete", "Privacy", "Terms", "Community"});
}

// The endpoint setting is left alone here, so these two rows have no link at all. The redirect
// stays in place, and the empty list at the end shows that no attempt to open one was made.
TEST_F(SettingsMenuTest, WithoutAnEndpointDocumentTheEndpointsLinksAreSaidToBeUnavailable) {
    Open(Core::BuildFlavour::Publisher);
    for (const std::string row : {"Privacy", "Terms"}) {
        SCOPED_TRACE(row);
        TapAndSettle(m_Menu, row);
        const auto shown = FindShown(Menu<ToastOverlayMenu>(), "RuntimeToast");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetComponentInChildren<engine::Text>()->GetText(), "Not on this device");
        StepFor(4);
    }
    EXPECT_THAT(m_Outbox->Urls, testing::IsEmpty());
}

TEST_F(SettingsMenuTest, ConsentToAdsCanBeChangedOnceItWasGiven) {
    Open(Core::BuildFlavour::Publisher);
    for (const char* name : {"Ads", "Android", "IOS"}) EXPECT_FALSE(FindShown(m_Menu, name)) << name;

    // Two keys are involved: AdAccepted makes the row appear, while AdAcceptance holds the answer.
    // Reading the latter with a default of -1 tells a stored refusal, 0, from a key that was not
    // written.
    PlayerPrefs::SetInt("AdAccepted", 1);
    Reopen();
    test::Tap(Control("Ads"));
    Settle();
    Reopen();
    EXPECT_FALSE(Control("Ads")->IsActive());
    EXPECT_EQ(PlayerPrefs::GetInt("AdAcceptance", -1), 0);
}

TEST_F(CreditsTest, ASharedGroupIsListedOnceHoweverOftenItOpens) {
    // Ada belongs to both groups, and group G belongs to both studios. Studio S has two rows, one
    // for each of its groups.
    test::LoadTables({{"CreditsMemberData", "ID,MemberName,JobLoc\nA,Ada,Credits_Job_Artist"},
                      {"CreditsGroupData",
                       "ID,GroupID,GroupLoc,CreditMemberID\n1,G,Credits_Group_Design,A\n2,H,Credits_Group_Code,A"},
                      {"CreditsStudioData",
                       "ID,GroupID,StudioLoc,CreditsGroupID\n1,S,Credits_Studio_Harnvik,G\n"
                       "2,S,Credits_Studio_Harnvik,H\n3,T,Credits_Studio_Tavorin,G"}});
    AddMenus(R"(/Credits: { template: "InGameCreditsPopup" })");
    const auto popup = Menu<InGameCreditsPopup>();
    for (int opening = 0; opening < 2; ++opening) {
        InGameCreditsPopup::OpenItSelf();
        Settle();
        Texts lines;
        for (const auto& text : FindShown(popup, "Content")->GetTransform()->GetComponentsInChildren<engine::Text>()) {
            if (text->GetSceneObject()->ActiveInHierarchy())
                lines.push_back(text->Name() == "Legal" ? "legal" : text->GetText());
        }
        // Ada appears under both groups, but Design is listed under Harnvik alone and Tavorin is
        // left without a group. The second opening must give the same lines, neither doubled nor
        // with the group missing.
        EXPECT_EQ(lines, (Texts{"Harnvik", "Design", "Ada", "Artist", "Engineering", "Ada", "Artist", "", "Tavorin", "",
                                "legal"}));
        popup->BackgroundClick();
        Settle();
        EXPECT_FALSE(popup->IsOpen());
    }
}

TEST_F(BannedPopupTest, OpensOnceAndNeedsItsSceneObject) {
    // No popup object exists yet, so this call has nothing to open and must simply do nothing.
    AccountBannedPopup::Open("Title", "Body", "", PopupMenuType::Undefined);
    EXPECT_FALSE(AccountBannedPopup::IsMenuOpen());

    const auto popup = test::InstantiateStarter("AccountBannedPopup")->GetComponent<AccountBannedPopup>();
    AccountBannedPopup::Open("Title", "Body", "", PopupMenuType::Undefined);
    // The UUID stands for one opening: a call while the popup is open keeps it, and opening again
    // after a close changes it. The label shows that "Help" from the ignored call was not taken
    // over.
    const std::string opening = popup->UUID();
    AccountBannedPopup::Open("Other", "Body", "Help", PopupMenuType::Undefined);
    EXPECT_EQ(popup->UUID(), opening);
    EXPECT_EQ(FindShown(FindShown(popup, "Support")->GetTransform(), "Label")->GetComponent<engine::Text>()->GetText(),
              "OK");

    popup->Close();
    Settle();
    AccountBannedPopup::Open("Title", "Body", "", PopupMenuType::Undefined);
    EXPECT_NE(popup->UUID(), opening);
}
