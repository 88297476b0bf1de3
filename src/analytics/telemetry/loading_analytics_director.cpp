#include "analytics/telemetry/loading_analytics_director.h"

#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_log.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "content/bundles/abms.h"
#include "core/time/chrono.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "platform/device/device_util.h"

QUOR_ENUM(LoadingTimeKey, Duration, SocialLinking, Gdpr, GdprConsent, StoragePopup, StoragePermission, Downloading,
          ServerCalls, Endpoints, AppTrackingTransparency, DevStartMenu, Splash, AccountLinkState, EndPointManager,
          AccountConflicted, AdMediation, ServerCallsLoginRequest, ServerCallsLoginIsDone, ServerCallsLoginIsSuccess,
          ServerCallsLoginResponse, Defocus);

QUOR_REGISTER(LoadingAnalyticsDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

using Key = LoadingTimeKey;

void Log(engine::LogLevel level, std::string_view message) {
    WriteAnalyticsLog(level, "[Loading Analytics] ", message, ColorConst::Orange);
}

/// "GdprConsent" gives "f__gdpr_consent".
std::string GetFormattedLoadingKey(Key key) {
    std::string name;
    for (const char c : engine::ToString(key)) {
        if (c >= 'A' && c <= 'Z' && !name.empty()) name += '_';
        name += c;
    }
    return LoadingAnalyticsDirector::PROPERTY_PREFIX + engine::ToLower(name);
}

void AddSamplingAndDevice(AnalyticAttributes& attributes) {
    const auto bootflow = BootflowAnalyticsDirector::Instance();
    attributes.insert({
        {"f__sampling_number_generated", bootflow->GetSamplingNumber()},
        {"f__threshold_set", bootflow->GetSamplingThreshold()},
        {"i32__Device_CPU_Count", DeviceUtil::GetDeviceCPUCount()},
        {"i32__Device_CPU_Frequency", DeviceUtil::GetDeviceCPUFrequency()},
        {"i32__Device_Ram", DeviceUtil::GetDeviceRam()},
        {"i32__Device_Storage", DeviceUtil::GetDeviceStorage()},
        {"s__Device_CPU", DeviceUtil::GetDeviceCPU()},
        {"s__Device_CPU_Architecture", DeviceUtil::GetCPUArchitecture()},
        {"s__Device_GPU", DeviceUtil::GetUserDeviceGPU()},
        {"s__OS_Language", DeviceUtil::GetDeviceLanguage()},
        {"s__Timezone", AnalyticsUtil::OrNA(DeviceUtil::GetTimezone())},
        {"s__OS_Version", DeviceUtil::GetSystemOS()},
    });
}

} // namespace

void LoadingTimer::Start() {
    m_SegmentStartTime = engine::Time::RealtimeSinceStartup();
    m_Ticking = true;
}

void LoadingTimer::Stop() {
    m_Duration += static_cast<float>(engine::Time::RealtimeSinceStartup() - m_SegmentStartTime);
    m_Ticking = false;
}

bool LoadingAnalyticsDirector::IsUserInterruption(Key key) {
    constexpr std::array interruptions{
        Key::Defocus,      Key::GdprConsent, Key::StoragePopup, Key::StoragePermission, Key::AppTrackingTransparency,
        Key::DevStartMenu, Key::Splash};
    return ContainsItem(interruptions, key);
}

void LoadingAnalyticsDirector::OnCreate() {
    for (int key = 0; key <= static_cast<int>(Key::ServerCallsLoginResponse); ++key)
        m_LoadingTimeStepAnalytics.try_emplace(static_cast<Key>(key));
    m_LoadingTimeStepAnalytics.try_emplace(Key::Defocus);
    Chrono::Register(this);
}

void LoadingAnalyticsDirector::OnDestroy() {
    Chrono::Deregister(this);
    m_Subscriptions.Clear();
}

void LoadingAnalyticsDirector::TryStart() {
    if (m_IsLoadingAnalyticsActive) return;
    m_IsGameStateLoadingFinished = false;
    m_IsLoadingAnalyticsActive = true;
    using Kind = GameStateMessage::Type;
    m_Subscriptions.Add<GameStateMessage>(Kind::OnAppPause, Bind(this, &LoadingAnalyticsDirector::OnAppPause));
    m_Subscriptions.Add<GameStateMessage>(Kind::OnStateChangeFinish,
                                          Bind(this, &LoadingAnalyticsDirector::OnStateChangeFinish));
    SendStarted();
    StartLoadingTimer(Key::Duration);
}

void LoadingAnalyticsDirector::StartLoadingTimer(Key key) {
    if (m_IsGameStateLoadingFinished) return;
    LoadingTimer& timer = GetTimer(key);
    if (timer.Ticking())
        Log(engine::LogLevel::Info, Format("Starting a LoadingTimer that has not been ended: {0}", key));
    timer.Start();
}

void LoadingAnalyticsDirector::EndLoadingTimer(Key key) {
    if (LoadingTimer& timer = GetTimer(key); timer.Ticking()) return timer.Stop();
    // The timer that is ended was held by a pause, and must not come back with the resume.
    if (RemoveFirst(m_DefocusList, key)) return;
    // Once loading is over a start is ignored, so the end that pairs with it has nothing to stop.
    if (m_IsGameStateLoadingFinished) return;
    Log(engine::LogLevel::Error, Format("Tried ending a LoadingTimer that has not been started: {0}", key));
}

void LoadingAnalyticsDirector::OnUpdate(double) {
    if (!m_IsGameStateLoadingFinished)
        return SetTicking(Key::Downloading, !m_Paused && ABMs::IsDownloadingEssentialBundles());
    if (!m_IsLoadingAnalyticsActive) return;
    SetTicking(Key::Downloading, false);
    SendFinished();
    Clear();
}

LoadingTimer& LoadingAnalyticsDirector::GetTimer(Key key) {
    if (LoadingTimer* timer = FindValue(m_LoadingTimeStepAnalytics, key)) return *timer;
    throw engine::KeyNotFoundException(Format("No existing LoadingTimer was found for: {0}", key));
}

void LoadingAnalyticsDirector::SetTicking(Key key, bool ticking) {
    if (GetTimer(key).Ticking() == ticking) return;
    ticking ? StartLoadingTimer(key) : EndLoadingTimer(key);
}

void LoadingAnalyticsDirector::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    if (m_IsGameStateLoadingFinished || !HasAnyFlag(GameState::InGame, change.State)) return;
    EndLoadingTimer(Key::Duration);
    SetTicking(Key::Defocus, false);
    m_IsGameStateLoadingFinished = true;
}

void LoadingAnalyticsDirector::OnAppPause(const GameStateMessage::Pause& pause) {
    if (m_IsGameStateLoadingFinished || GetTimer(Key::Defocus).Ticking() == pause.Paused) return;
    m_Paused = pause.Paused;
    m_Paused ? SuspendTimers() : ResumeTimers();
}

void LoadingAnalyticsDirector::SuspendTimers() {
    for (const auto& [key, timer] : m_LoadingTimeStepAnalytics) {
        if (!timer.Ticking() || key == Key::Duration) continue;
        EndLoadingTimer(key);
        m_DefocusList.push_back(key);
    }
    StartLoadingTimer(Key::Defocus);
}

void LoadingAnalyticsDirector::ResumeTimers() {
    EndLoadingTimer(Key::Defocus);
    for (const Key key : std::exchange(m_DefocusList, {})) {
        if (key != Key::Downloading) StartLoadingTimer(key);
    }
}

void LoadingAnalyticsDirector::SendStarted() {
    const auto manager = AnalyticsManager::IfInitialized();
    if (!manager) return;
    m_EventID = BootstrapAnalytics::EventID();
    m_Origin = BootflowAnalyticsDirector::Instance()->GetOriginString();
    AnalyticAttributes attributes{{"s__bootstrap_event_id", m_EventID}, {"s__bootstrap_origin", m_Origin}};
    AddSamplingAndDevice(attributes);
    manager->SendEvent("loading_analytics_started", std::move(attributes));
}

void LoadingAnalyticsDirector::SendFinished() const {
    const auto manager = AnalyticsManager::IfInitialized();
    if (!manager) return;
    AnalyticAttributes attributes;
    float interruptions = 0;
    for (const auto& [key, timer] : m_LoadingTimeStepAnalytics) {
        if (key == Key::DevStartMenu) continue;
        attributes[GetFormattedLoadingKey(key)] = timer.Duration();
        if (IsUserInterruption(key)) interruptions += timer.Duration();
    }
    attributes.insert({
        {"f__real_duration", m_LoadingTimeStepAnalytics.at(Key::Duration).Duration() - interruptions},
        {"s__bootstrap_event_id", m_EventID},
        {"s__bootstrap_origin", m_Origin},
        {"f__Device_Screen_Size", DeviceUtil::GetScreenInches()},
        {"f__Device_Resolution_Width", DeviceUtil::GetScreenWidth()},
        {"f__Device_Resolution_Height", DeviceUtil::GetScreenHeight()},
    });
    AddSamplingAndDevice(attributes);
    manager->SendEvent("loading_analytics_finished", std::move(attributes));
}

void LoadingAnalyticsDirector::Clear() {
    m_IsLoadingAnalyticsActive = false;
    m_Paused = false;
    m_Subscriptions.Clear();
    for (const auto& [key, timer] : m_LoadingTimeStepAnalytics) GetTimer(key).Clear();
    m_DefocusList.clear();
}
