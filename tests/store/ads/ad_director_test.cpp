/*
 * Runs ad requests through the director with a test ad service in place of real videos, and checks
 * the callbacks, the popups and the consent question. The fixture logs in, loads the texts and the
 * menus, and reports a network; Outcomes then counts what the director calls back. Most tests send
 * a request, step a frame and read the popup or the service's list of shown videos. The last part
 * covers an ad that pays through the server, and the check of the ad key table.
 */
#include "core/build_config.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "engine/net/reachability.h"
#include "engine/scene/application.h"
#include "engine/text/language_source.h"
#include "items/dispensers/item_dispenser_data.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_key_data.h"
#include "store/ads/ad_manager.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/scripted_server.h"
#include "support/test_ad_service.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

// "Ad_NpcMaster" costs one AdKey_Master and gives 20 Cur_Soft.
namespace {

/// Counts what the director calls back.
class Outcomes : public virtual Object {
public:
    void Succeeded() { ++Successes; }
    void Failed() { ++Failures; }
    void Paid(const Inventory& rewards) { Rewards.push_back(rewards); }

    int Successes = 0;
    int Failures = 0;
    std::vector<Inventory> Rewards;
};

class AdDirectorTest : public AccountTest {
protected:
    void SetUp() override {
        LogIn(test::MakeLogin({{AdKeyData::MasterID, 1}}));
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("BuiltinTexts"));
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        // Makes the result independent of the network of the machine that runs the tests.
        engine::OverrideReachability(engine::NetworkReachability::LocalAreaNetwork);
        Step();
        m_Ads = QuorAdDirector::Instance();
    }

    // Makes a new request each time but binds it to the same Outcomes, so the counts add up over a
    // whole test.
    Ref<AdRequest> Request() {
        return New<AdRequest>("uuid", "Placement", Bind(m_Outcomes, &Outcomes::Succeeded),
                              Bind(m_Outcomes, &Outcomes::Failed));
    }
    // Null when no confirm menu is open, so the tests use it both to reach the menu and to ask
    // whether there is one.
    static Ref<GenericConfirmMenu> Popup() {
        Ref<GenericConfirmMenu> menu;
        return MenuManager::Instance()->TryGetOpenMenu(menu) ? menu : nullptr;
    }
    // An empty text stands for "no popup", which lets a wait compare messages without a null
    // check.
    static std::string PopupMessage() {
        const auto popup = Popup();
        return popup ? popup->MenuData()->LocalizedMessage : std::string();
    }
    // Accepts the popup if there is one and lets 0.6 s pass in either case, so that it is gone
    // before the next request looks for its own.
    static void ClosePopup() {
        if (const auto popup = Popup()) popup->OnAcceptButtonClicked();
        StepFor(0.6f);
    }

    Ref<QuorAdDirector> m_Ads;
    Ref<Outcomes> m_Outcomes = New<Outcomes>();
};

TEST_F(AdDirectorTest, OneAdAtATimeAndALowMemoryNoticeFailsEveryLaterRequest) {
    const auto service = test::TestAdService::Install();
    // Keeps the video open until Finish is called; with an instant answer there would be no moment
    // at which to try a second request.
    service->NextAnswer = test::TestAdService::Answer::Held;
    ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    EXPECT_TRUE(m_Ads->IsAdOpened());
    EXPECT_FALSE(m_Ads->TryInternalRequestAd(Request())) << "a video is on screen";
    service->Finish(true);
    EXPECT_EQ(m_Outcomes->Successes, 1);
    Step();
    ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    service->Finish(false);
    EXPECT_EQ(m_Outcomes->Failures, 1);
    Step();

    engine::Application::NotifyLowMemory();
    // Two rounds, because the notice has to outlast the first request that it fails.
    for (int request = 0; request < 2; ++request) {
        ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
        Step();
        EXPECT_EQ(PopupMessage(), LocUtil::Localize(AdManager::AD_NOT_ENOUGH_MEMORY_LOC));
        ClosePopup();
    }
    // One video that was not watched to its end, and two requests after the notice: 1 + 2 = 3.
    EXPECT_EQ(m_Outcomes->Failures, 3);
    // Both videos date from before the notice, so the failed requests never reached the service.
    EXPECT_EQ(service->Shown.size(), 2u);
}

TEST_F(AdDirectorTest, AReleaseBuildHasNoVideo) {
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    // Settles the consent beforehand, so the popup that appears later can only be the one about
    // the failed video.
    m_Ads->SetAdAcceptance(true);
    EXPECT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    Step();
    EXPECT_EQ(m_Outcomes->Successes, 1) << "a development build grants every ad at once";

    // The release flag alone turns the instant grant into a failure, as nothing else changes
    // between the two requests.
    Core::BuildConfig::Current().IsRelease = true;
    EXPECT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    Step();
    EXPECT_EQ(PopupMessage(), LocUtil::Localize(AdManager::AD_FAIL_VIDEO_LOC));
    EXPECT_EQ(m_Outcomes->Failures, 1);
}

TEST_F(AdDirectorTest, TheConsentIsAskedOnceWhateverTheAnswer) {
    // With false the consent is still open, and the first request has to ask for it.
    const auto service = test::TestAdService::Install(false);
    ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    Step();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->MenuData()->PopupType, PopupMenuType::Ad_Acceptance);
    EXPECT_TRUE(service->Shown.empty()) << "the video waits for the answer";
    Popup()->OnRejectButtonClicked();
    StepFor(0.6f);
    EXPECT_EQ(service->Shown.size(), 1u) << "the video plays either way";
    EXPECT_EQ(service->Acceptances, std::vector<bool>{false});
    EXPECT_FALSE(m_Ads->AcceptedAds());

    // The second request goes straight to the video: a refusal counts as an answer and is
    // remembered.
    ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    Step();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(service->Shown.size(), 2u);
    EXPECT_EQ(m_Outcomes->Successes, 2);
}

TEST_F(AdDirectorTest, WithoutItsMenuTheConsentIsDeclinedAtOnceAndAskedAgainLater) {
    const auto service = test::TestAdService::Install(false);
    // Takes away the menu that would ask. The request must still go on and not wait for an answer
    // that cannot come.
    engine::DestroyImmediate(MenuManager::Instance()->GetSceneObject());
    Step();
    ASSERT_TRUE(m_Ads->TryInternalRequestAd(Request()));
    Step();
    EXPECT_EQ(service->Shown.size(), 1u);
    EXPECT_EQ(service->Acceptances, std::vector<bool>{false});
    // The service is told "no", but the answer is not stored, since the player never gave it. The
    // question can therefore come up again.
    EXPECT_FALSE(m_Ads->AdAcceptanceResolved());
    EXPECT_FALSE(PlayerPrefs::HasKey(AdManager::AD_ACCEPTANCE_PREF));
}

TEST_F(AdDirectorTest, ADispenserErrorAfterAWatchedVideoOffersToTryAgain) {
    test::TestAdService::Install();
    const auto request = AdTransactionRequest::CreateAdTransactionRequest(ItemDispenserDB::Get("Ad_NpcMaster"), nullptr,
                                                                          Bind(m_Outcomes, &Outcomes::Paid),
                                                                          Bind(m_Outcomes, &Outcomes::Failed), nullptr);
    EXPECT_EQ(request->PlacementID(), "NpcMaster");
    // The connection fails each of the transport's three tries.
    for (int attempt = 0; attempt < 3; ++attempt)
        m_Server.Enqueue({.Body = "{}", .Failure = ScriptedServer::Fault::Cut});
    ASSERT_TRUE(m_Ads->TryRequestAd(request));
    // After the network's own popup, if it comes, the offer to try again.
    const std::string retry = LocUtil::Localize(AdTransactionRequest::RewardFailedLoc);
    // Closes any other popup on the way, as it would otherwise hide the offer to try again and the
    // wait would run out.
    ASSERT_TRUE(StepUntil([&] {
        if (Popup() && PopupMessage() != retry) ClosePopup();
        return PopupMessage() == retry;
    }));
    // The video has been watched, but nothing may be paid out before the server has agreed.
    EXPECT_TRUE(m_Outcomes->Rewards.empty());

    // Queued before the click, because accepting sends the request for the reward again.
    Answer(R"({"payload":{"rewards":{"items":{"AdKey_Master":-1,"Cur_Soft":20}}}})");
    Popup()->OnAcceptButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return !m_Outcomes->Rewards.empty(); }));
    EXPECT_EQ(m_Outcomes->Rewards.front().Quantity("Cur_Soft"), 20);
    // A retry that succeeds is not also reported as a failure.
    EXPECT_EQ(m_Outcomes->Failures, 0);
}

TEST_F(AdDirectorTest, AnAdKeyRowMissingFromTheTableFailsValidationByItsID) {
    // Replaces the table with one that holds the other four keys, so the message can only be about
    // AdKey_Master.
    test::LoadAccountTables({{"AdKeyData", "ID\nAdKey_LuckyWheel\nAdKey_Calendar\nAdKey_Revive\nAdKey_Reshuffle"}});
    EXPECT_EQ(AdKeyDB::Instance()->OnDataValidate(), "At item with ID AdKey_Master is required and was not found");
    // A dispenser whose cost holds no ad key gives an empty placement.
    EXPECT_EQ(QuorAdRequest::PlacementOf(ItemDispenserDB::Get("Ad_Revive").Get()), "");
}

} // namespace
