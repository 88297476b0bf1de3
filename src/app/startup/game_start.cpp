/*
 * Drives the cold start as one coroutine, Run, which awaits its steps one after another and ends
 * by requesting the AccountLink state. Analytics and the boot flow come first, then the check of
 * the stored account, quality, endpoints and ads. Consent then decides between a first and a
 * subsequent load, which both end in DoEverythingElse. The steps share m_LoadingAnalyticsDirector,
 * which StartBootFlow sets, and the step logger. Their order matters, because later steps use what
 * earlier ones set up.
 */
#include "app/startup/game_start.h"

#include "account/account_record.h"
#include "analytics/dispatch/analytics_director.h"
#include "analytics/dispatch/attribution.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/hlogs.h"
#include "analytics/telemetry/session_analytics.h"
#include "app/config/build_settings.h"
#include "app/config/endpoint_manager.h"
#include "app/config/mh_config.h"
#include "app/loading/splash_screen_behaviour.h"
#include "app/loading/splash_screen_player.h"
#include "app/states/game_state_manager.h"
#include "content/bundles/abms.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "core/util/color_const.h"
#include "core/util/util.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "debug/cheatmenu/pages/cheat_menu_debug_options_page.h"
#include "engine/base/log.h"
#include "engine/base/registered.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "fx/quality/quality_manager.h"
#include "network/internet_reachability_director.h"
#include "network/network_content.h"
#include "network/rpc/service.h"
#include "platform/consent/gdpr_manager.h"
#include "platform/consent/permissions_menu.h"
#include "platform/device/customer_support.h"
#include "platform/notifications/quor_push_notifications.h"
#include "platform/tavorin/tavorin_manager.h"
#include "store/ads/ad_manager.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(GameStart) {
    QUOR_FIELDS(m_Managers, m_F2PPlaylist, m_TavorinPlaylist);
}

QUOR_LOAD_HOOK(AfterFirstScene, GameStart::Initialize);

namespace {

// The network warnings tell the player when the bundles wait for the internet or keep failing.
const engine::Registered<NetworkContent> s_NetworkContent{{"ABMs", &ABMs::IsInternetRequired,
                                                           &ABMs::EssentialFailureCount, &ABMs::EssentialStoreRefusal,
                                                           &ABMs::EssentialSlowSeconds}};

constexpr const char* FirstLaunchKey = "firstLaunch";
constexpr float FirstLoadSplashSeconds = 6;

void SelectLanguage() {
    engine::Localizer::SetHighlighting(LocUtil::IsDebugLoc());
    const std::string saved = LocUtil::SavedLanguage().value_or("");
    const std::string debug = LocUtil::DebugLanguage().value_or("");
    const std::string system = engine::Localizer::DeviceLanguage();
    Core::DebugUtil::Log("[GameStart] saved language ", saved);
    Core::DebugUtil::Log("[GameStart] debug language ", debug);
    Core::DebugUtil::Log("[GameStart] system language ", system);
    // The debug language beats the saved one, which beats the device's. An unset value has become
    // an empty string above, so with no debug language, "de" saved and "en" on the device, the
    // result is "de".
    engine::Localizer::SetCurrentLanguage(!debug.empty() ? debug : !saved.empty() ? saved : system);
    Core::DebugUtil::Log("[GameStart] selected language ", engine::Localizer::CurrentLanguage());
}

/// A player reads the terminal of a release build only for what went wrong; the log file keeps the warnings too.
void QuietReleaseConsole() {
    if (Core::Util::IsRelease()) engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Error);
}
QUOR_LOAD_HOOK(ApplicationStart, QuietReleaseConsole);

} // namespace

void GameStart::Initialize() {
    const Ref<BuildSettings> build = BuildSettings::Instance();
    CheatMenuDebugLog::Init();
    CheatMenu::Install();
    // The settings name the endpoint channel, which a release build may share with a development one.
    const std::string buildType = Core::Util::IsRelease() ? "release" : build->BuildType;
    Harnvik::HLogs::Instance()->Initialize(Concat(build->BuildNumber()), Concat(build->SvnRevision), buildType,
                                           build->BuildEnv(), build->BuildSubEnv());
}

void GameStart::OpenStoragePermission() {
    const auto data = New<PermissionsMenuData>();
    data->PopupType = PopupMenuType::Permissions;
    MenuManager::Instance()->OpenMenu<PermissionsMenu>(data);
}

void GameStart::Start() {
    // Returns at the first suspension of Run; the rest of the sequence goes on over later frames.
    StartRoutine(Run());
}

Routine GameStart::Run() {
    m_Logger.OnStart("GameState", TypeName(), ColorConst::SeaFoam, "Start");
    co_await StartAnalytics();
    // Has to come before ConnectToEndpoints, StartAds and DoFirstLoad, which use
    // m_LoadingAnalyticsDirector without a null check.
    StartBootFlow();
    CheckFlavourOfAccount();
    // Not awaited, so the steps below go on without waiting for the playlist to end.
    SplashScreenPlayer::Instance()->PlayList(GameUtil::IsTavorinBuild() ? m_TavorinPlaylist : m_F2PPlaylist);

    m_Logger.Log("TryInitializeQuality Start");
    co_await QualityManager::Initialize();
    m_Logger.Log("TryInitializeQuality End");
    co_await NextFrame{};

    co_await ConnectToEndpoints();
    co_await StartAds();
    // Chosen by consent, not by the first-launch key: a player who left before accepting goes
    // through the first load again on the next launch. The two paths differ only in the splash
    // wait and their log lines.
    co_await (Director::GetOrCreate<GDPRManager>()->AcceptedGDPR() ? DoSubsequentLoad() : DoFirstLoad());
    m_Logger.OnComplete();
    GameStateManager::RequestState(GameState::AccountLink);
}

Routine GameStart::StartAnalytics() {
    QuorDebugOptions::LogsAnalytics.Set();
    m_Logger.Log("AnalyticsManager Start");
    const auto analytics = AnalyticsManager::Instance();
    analytics->Initialize();
    // The lambda may hold analytics by reference, because the local lives in the coroutine's frame
    // for as long as the wait is suspended.
    co_await WaitUntil([&] { return analytics->IsInitialized(); });
    m_Logger.Log("AnalyticsManager Finished");

    m_Logger.Log("PushNot Initialize");
    const auto push = New<QuorPushNotifications>();
    push->RegisterForPushNotifications();
    NotificationManager::Instance()->SetPushNotifications(push);
    m_Logger.Log("PushNot Registered");

    m_Logger.Log("SessionAnalyticsDirector Start");
    SessionAnalyticsDirector::Instance()->StartGameSession(SessionTrigger::Launch);
    m_Logger.Log("SessionAnalyticsDirector Finished");
}

void GameStart::StartBootFlow() {
    m_Logger.Log("BootstrapAnalytics Initialization Start");
    // Read before the key is written below, or no launch would count as the first.
    const bool isFirstLaunch = !PlayerPrefs::HasKey(FirstLaunchKey);
    if (isFirstLaunch) {
        PlayerPrefs::SetInt(FirstLaunchKey, 1);
        // Saved at once, so that a launch which breaks off later in the boot is not counted as the
        // first one again.
        PlayerPrefs::Save();
    }
    BootflowAnalyticsDirector::Instance()->SetOrigin(isFirstLaunch ? BootflowAnalyticsDirector::Origin::FirstAppLaunch
                                                                   : BootflowAnalyticsDirector::Origin::AppLaunch,
                                                     true);
    BootstrapAnalytics::TryStartProcess();
    m_Logger.Log("BootstrapAnalytics Initialization Finished");

    m_LoadingAnalyticsDirector = LoadingAnalyticsDirector::Instance();
    m_LoadingAnalyticsDirector->TryStart();
}

void GameStart::CheckFlavourOfAccount() {
    const Ref<AccountRecordDirector> records = AccountRecordDirector::Instance();
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    // Without a valid ID there is no stored account that could conflict, so the preferences are
    // left alone.
    if (!record->IsIDValid()) return;

    m_Logger.Log("Check Tavorin Conflict Start");
    // Catches the mismatch in both directions: a Tavorin account in another build, and another
    // account in a Tavorin build. Equal flavours, true and true or false and false, pass.
    if (record->IsTavorin() != GameUtil::IsTavorinBuild()) {
        m_Logger.Log(Concat("Check Tavorin Conflict: Account is ", record->IsTavorin() ? "" : "not ",
                            "a Tavorin account which is mismatched to the build. Deleting account to act as a fresh "
                            "install."));
        // Done before the endpoints and the AccountLink request, so the steps after this one no
        // longer meet the old account.
        records->ClearAccountRecord();
        // Takes every preference, FirstLaunchKey included, so the next launch writes that key
        // anew.
        PlayerPrefs::DeleteAll();
    }
    m_Logger.Log("Check Tavorin Conflict End");
}

Routine GameStart::ConnectToEndpoints() {
    m_LoadingAnalyticsDirector->StartLoadingTimer(LoadingTimeKey::EndPointManager);
    const Ref<EndpointManager> endpoints = EndpointManager::Instance();
    // CurrentEndpoint may be read only after this returns, since the wait ends with a valid
    // endpoint. The first timer covers this wait, the second the setup of the RPC service.
    co_await WaitForEndpoints();
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_LOAD_GAME_CONFIG);
    m_LoadingAnalyticsDirector->EndLoadingTimer(LoadingTimeKey::EndPointManager);

    m_LoadingAnalyticsDirector->StartLoadingTimer(LoadingTimeKey::Endpoints);
    m_Logger.Log("Endpoints start");
    const Ref<Endpoint> endpoint = endpoints->CurrentEndpoint();
    // One endpoint document carries a server for each flavour, and the build picks.
    // CheckFlavourOfAccount has already removed an account of the other flavour.
    RPC::Service::Initialize(GameUtil::IsTavorinBuild() ? endpoint->GameServerTavorin : endpoint->GameServer,
                             endpoint->UseEncryption);
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_DL_ENDPOINT);
    m_Logger.Log("Endpoints finished");
    m_LoadingAnalyticsDirector->EndLoadingTimer(LoadingTimeKey::Endpoints);
}

Routine GameStart::WaitForEndpoints() {
    const Ref<EndpointManager> endpoints = EndpointManager::Instance();
    // Failures from before this wait count as told. With 2 on entry, the popup first opens when
    // the count reaches 3.
    int told = endpoints->FailedTries();
    // Both conditions are needed: a valid endpoint does not end the wait until a try has been
    // made, and a try does not end it without a valid endpoint.
    while (!endpoints->Tried() || !endpoints->HasValidEndpoint()) {
        // Without the internet the network warning speaks; this is for a host that is there but answers wrongly.
        if (endpoints->FailedTries() > told && Core::InternetReachabilityDirector::IsReachable()) {
            m_Logger.Log("Endpoints failed, asking the player");
            co_await SystemPopup::OpenAsync(LocUtil::Localize("SysMsg_ServersUnreachable_Title"),
                                            LocUtil::Localize("SysMsg_ServersUnreachable_Body"),
                                            LocUtil::Localize("Menu_TryAgain"), {}, PopupMenuType::Connection_Issue);
            // Read again after the popup closes: if the count rose from 3 to 5 while it was open,
            // those failures do not open another. Read before ForceRun, so that a failure of the
            // new try still counts as news.
            told = endpoints->FailedTries();
            endpoints->ForceRun();
        }
        // Hands control back once per pass. Without it the loop would spin inside a single frame
        // and block the main thread.
        co_await NextFrame{};
    }
}

Routine GameStart::StartAds() {
    m_LoadingAnalyticsDirector->StartLoadingTimer(LoadingTimeKey::AdMediation);
    m_Logger.Log("Ad mediation start");
    const Ref<QuorAdDirector> ads = QuorAdDirector::Instance();
    // The boot stands still here until the ads report themselves ready, so consent and the
    // managers come after that.
    co_await WaitUntil([&] { return ads->IsInitialized(); });
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_ADS);
    m_Logger.Log("Ad mediation finished");
    m_LoadingAnalyticsDirector->EndLoadingTimer(LoadingTimeKey::AdMediation);
}

Routine GameStart::DoFirstLoad() {
    m_Logger.Log("[FIRST LOAD] start");
    m_LoadingAnalyticsDirector->StartLoadingTimer(LoadingTimeKey::Splash);
    // Counts from here, not from the start of the playlist in Run, so the time spent on quality,
    // endpoints and ads comes on top of these six seconds.
    co_await WaitSeconds(FirstLoadSplashSeconds);
    m_LoadingAnalyticsDirector->EndLoadingTimer(LoadingTimeKey::Splash);
    m_Logger.Log("[FIRST LOAD] done screens");
    co_await DoEverythingElse();
    m_Logger.Log("[FIRST LOAD] done everything else");
}

Routine GameStart::DoSubsequentLoad() {
    m_Logger.Log("[SUBSEQUENT LOAD] start");
    co_await DoEverythingElse();
    m_Logger.Log("[SUBSEQUENT LOAD] done");
}

// The language is set first, so that it already applies when consent is settled. Consent comes
// before the managers and the outside services, because StartOutsideServices reads the answers.
// ValidateConfigs runs last, after all of them.
Routine GameStart::DoEverythingElse() {
    SelectLanguage();
    co_await SettleConsent();
    CreateManagers();
    if (GameUtil::IsTavorinBuild()) co_await StartTavorin();
    StartOutsideServices();
    MasterHarnvik::Configs::MHConfig::ValidateConfigs();
}

Routine GameStart::SettleConsent() {
    m_Logger.Log("GDPR start");
    const auto consent = Director::GetOrCreate<GDPRManager>();
    // Awaited to its end, so that the manager is asked for its answers only once the consent step
    // is over.
    co_await consent->DoGDPR();
    MasterHarnvik::Analytics::AnalyticsDirector::Instance()->SetAgeGatePassed(
        {.Passed = consent->AcceptedGDPR(), .UserConsent = consent->AgeGatePassed()});
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_GDPR_CONSENT);
    m_Logger.Log("GDPR complete");
}

void GameStart::CreateManagers() const {
    for (const Ref<engine::SceneObject>& manager : m_Managers) {
        // Empty slots in the list are skipped. The copy, not the template, is kept across scenes,
        // so it survives when the first scene is left.
        if (manager) engine::KeepAcrossScenes(Instantiate(manager));
    }
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_MANAGERS);
}

Routine GameStart::StartTavorin() {
    m_Logger.Log("Tavorin start");
    // Stays empty unless the debug option is set, which lets Initialize tell "no override" from an
    // override with an empty ID.
    std::optional<std::string> overrideID;
    if (QuorDebugOptions::AccountCheatID.IsSet()) overrideID = DebugOption::GetArg(QuorDebugOptions::AccountCheatID);
    co_await TavorinManager::Instance()->Initialize(overrideID);
    m_Logger.Log("Tavorin finished");
}

void GameStart::StartOutsideServices() {
    m_Logger.Log("Permissions start");
    m_Logger.Log("Attribution start");
    const auto consent = Director::GetOrCreate<GDPRManager>();
    // Initialize is called whatever the answers are; only the flag changes. Both must be true:
    // accepted terms with an age gate that was not passed give false.
    AttributionDirector::Instance()->Initialize(consent->AcceptedGDPR() && consent->AgeGatePassed());
    m_Logger.Log("Attribution end");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_OS_PERMISSION);
    m_Logger.Log("Permissions complete");

    m_Logger.Log("Customer support start");
    CustomerSupportManager::Instance()->Initialize();
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_CUSTOMER_SUPPORT);
    m_Logger.Log("Customer support finished");
}
