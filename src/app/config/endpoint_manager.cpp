#include "app/config/endpoint_manager.h"

#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/config/build_settings.h"
#include "app/states/game_state_manager.h"
#include "core/build_config.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "data/values/global_tunables.h"
#include "engine/base/strings.h"
#include "engine/device/url_opener.h"
#include "engine/net/web_request.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"
#include "network/rpc/util.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(EndpointManager) {
    type.Mark(PersistentDirector{});
}

namespace {

constexpr const char* BuildNumberKey = "EndpointManager_Version";
/// Without a limit, one stalled download would end the polling for good.
constexpr float DownloadTimeoutSeconds = 30;
/// A first launch has nothing to show until the document arrives, so the player hears of a slow host sooner.
constexpr float FirstDownloadTimeoutSeconds = 20;

/// A document may leave a location out, but the one it gives must be on the web.
bool IsWebLocation(std::string_view location) {
    return location.empty() || engine::StartsWithIgnoreCase(location, "http://") ||
           engine::StartsWithIgnoreCase(location, "https://");
}

std::string EndpointFolder() {
    const std::string folder = engine::Settings::GetString("endpoints");
    return folder.ends_with('/') ? folder : folder + '/';
}

const char* PlatformSuffix() {
    const Core::BuildConfig& build = Core::BuildConfig::Current();
    if (build.IsEditor) return "";
    return build.Platform == Core::BuildPlatform::IOS ? "-ios" : "-android";
}

void RequireSetting(const std::string& value, std::string_view name) {
    if (!value.empty()) return;
    Core::DebugUtil::DevException(
        "EndpointManager.GetEndpointURL() Cannot build endpoint url BuildSettings.{0} is empty", name);
}

void AcceptHotfix() {
    BootflowAnalyticsDirector::Instance()->SetOrigin(BootflowAnalyticsDirector::Origin::Hotfix, true);
    GameStateManager::RequestState(GameState::Login);
}

} // namespace

bool EndpointManager::TryGetCurrentEndpoint(Ref<Endpoint>& endpoint) {
    const auto manager = Director::Get<EndpointManager>();
    endpoint = manager ? manager->CurrentEndpoint() : nullptr;
    return !endpoint.IsEmpty();
}

bool EndpointManager::HasValidEndpoint() const {
    return Initialized() && m_EndpointBuildNumber == BuildSettings::Instance()->BuildNumber();
}

std::string EndpointManager::GetEndpointURL() const {
    const Ref<BuildSettings> build = BuildSettings::Instance();
    const std::string environment = build->BuildEnv();
    RequireSetting(environment, "BuildEnv");
    RequireSetting(build->BuildType, "BuildType");
    const std::string version = build->BuildNumber() < 1 ? "latest" : Concat("v", build->BuildNumber());
    return Format("{0}{1}/{2}/{3}-{1}{4}.json", EndpointFolder(), environment, version, build->BuildType,
                  PlatformSuffix());
}

void EndpointManager::OnCreate() {
    OnlineRetryTaskDirectorWithCache::OnCreate();
    m_EndpointBuildNumber = PlayerPrefs::GetInt(BuildNumberKey, -1);
}

void EndpointManager::OnDestroy() {
    StopPopupTask();
    OnlineRetryTaskDirectorWithCache::OnDestroy();
}

float EndpointManager::RetryTime() const {
    return Initialized() ? GlobalTunableDB::EndpointPolling() : INITIALIZE_RETRY_TIME;
}

bool EndpointManager::TrySetData(std::string_view json) {
    if (!OnlineRetryTaskDirectorWithCache::TrySetData(json)) return false;
    if (const int32_t build = BuildSettings::Instance()->BuildNumber(); m_EndpointBuildNumber != build) {
        m_EndpointBuildNumber = build;
        PlayerPrefs::SetInt(BuildNumberKey, build);
    }
    return true;
}

Routine EndpointManager::TryTask() {
    const std::string url = GetEndpointURL();
    Log("Downloading endpoint file: " + url);
    const Ref<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetTimeout(Initialized() ? DownloadTimeoutSeconds : FirstDownloadTimeoutSeconds);
    request->SetMaxBodySize(MaxDocumentSize);
    request->Send();
    co_await request;
    if (!request->IsSuccess()) {
        ++m_FailedTries;
        LogError(Format("Failed to download endpoint file: {0} code: {1}", request->Error(), request->ResponseCode()));
        co_return;
    }

    Log("Endpoint json: " + RPC::Util::DescribeDocument(request->Body()));
    const Ref<Endpoint> previous = CurrentEndpoint();
    if (TrySetData(request->Body())) {
        OnDocumentAccepted(previous);
    } else {
        ++m_FailedTries;
    }
}

bool EndpointManager::IsAcceptable(const Object& data) const {
    const auto* endpoint = dynamic_cast<const Endpoint*>(&data);
    if (endpoint && IsWebLocation(endpoint->ContentBundleLocation()) && IsWebLocation(endpoint->DataBundleLocation()))
        return true;
    LogError("Refused an endpoint document whose bundle locations are not http or https URLs");
    return false;
}

void EndpointManager::OnDocumentAccepted(const Ref<Endpoint>& previous) {
    if (previous && HasContentMoved(*previous)) m_HotfixPending = true;

    if (CurrentEndpoint()->MaintenanceMode) {
        Log("Maintenance mode");
        StartPopupTask(MaintenanceTask());
    } else if (CurrentEndpoint()->VersionExpired) {
        Log("Version expired");
        StartPopupTask(VersionExpiredTask());
    } else if (m_HotfixPending) {
        StopPopupTask();
        // Until the account link is over, a login with a hotfix is still to come.
        if (!GameStateManager::IsPreGame() && !GameStateManager::IsGameState(GameState::AccountLink))
            StartPopupTask(HotfixTask());
    }
}

bool EndpointManager::HasContentMoved(const Endpoint& previous) const {
    const auto moved = [this](std::string_view kind, const std::string& now, const std::string& before) {
        if (now != before)
            Log(Format("Hotfix required, new {0} bundle location: {1} previous: {2}", kind, now, before));
        return now != before;
    };
    const Ref<Endpoint> current = CurrentEndpoint();
    return moved("data", current->DataBundleLocation(), previous.DataBundleLocation()) ||
           moved("content", current->ContentBundleLocation(), previous.ContentBundleLocation());
}

void EndpointManager::StartPopupTask(Routine routine) {
    StopPopupTask();
    m_Task = Core::TaskManager::Instance()->CreateTask(std::move(routine));
    m_Task->Start();
}

void EndpointManager::StopPopupTask() {
    if (!m_Task) return;
    m_Task->Stop();
    Core::TaskManager::Instance()->RemoveTask(std::exchange(m_Task, nullptr));
}

Routine EndpointManager::MaintenanceTask() {
    // The popup on screen may be that of the task which this one replaces.
    co_await WaitWhile(SystemPopup::IsMenuOpen);
    while (CurrentEndpoint()->MaintenanceMode) {
        co_await SystemPopup::OpenAsync(LocUtil::Localize("SysMsg_Maintenance_Title"),
                                        LocUtil::Localize("SysMsg_Maintenance_Body"), LocUtil::Localize("Menu_Okay"),
                                        "", PopupMenuType::Undefined);
        co_await NextFrame{};
    }
}

Routine EndpointManager::VersionExpiredTask() {
    do {
        co_await WaitUntil(GameStateManager::IsInGame);
        co_await SystemPopup::OpenAsync(LocUtil::Localize("SysMsg_VersionExpired_Title"),
                                        LocUtil::Localize("SysMsg_VersionExpired_Body"), LocUtil::Localize("Menu_Okay"),
                                        "", PopupMenuType::Version_Update);
        const Ref<Endpoint> endpoint = CurrentEndpoint();
        engine::OpenUrl(GameUtil::IsTavorinBuild() ? endpoint->StorePageURLTavorin : endpoint->StorePageURL);
        co_await NextFrame{};
    } while (CurrentEndpoint()->VersionExpired);
}

Routine EndpointManager::HotfixTask() {
    co_await WaitUntil([] { return GameStateManager::IsGameState(GameState::MainMenu) && !SystemPopup::IsMenuOpen(); });
    if (!m_HotfixPending) co_return;
    SystemPopup::Open(LocUtil::Localize("SysMsg_Hotfix_Title"), LocUtil::Localize("SysMsg_Hotfix_Body"),
                      LocUtil::Localize("Menu_Okay"), AcceptHotfix);
}
