/*
 * Uploads the engine's log to a log service in pages. While the component is enabled, its listener
 * passes lines to HandleLog, which filters and redacts them and puts them in the backlog; Update
 * calls ProcessData at intervals, and a routine posts one page until it is accepted. m_SendingJSON
 * holds that page and doubles as the busy flag. Initialize has to come first: it supplies the GUID
 * and the URLs and calls UpdateEnabledState, which switches the whole path on or off.
 */
#include "analytics/telemetry/hlogs.h"

#include "analytics/model/analytics_util.h"
#include "core/build_config.h"
#include "core/options/hlogs_debug_options.h"
#include "core/player_prefs.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "engine/base/version.h"
#include "engine/device/system_info.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/screen.h"
#include "engine/net/web_request.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/storage/settings.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/redaction.h"
#include "platform/device/device_util.h"

QUOR_REGISTER(Harnvik::HLogs) {
    // Made once, on the first use of the log upload.
    type.Mark(engine::MadeByCode{});
}

namespace Harnvik {
namespace {

using engine::LogLevel;
using engine::Settings;
namespace SystemInfo = engine::SystemInfo;

constexpr const char* UploadPath = "/hlogs/hlogs-save.php";
constexpr float UploadTimeout = 60;
constexpr char SPLIT = ',';

Ref<IHLogController> FindController() {
    Ref<IHLogController> controller;
    Director::TryGetOfType(controller);
    return controller;
}

bool PassesFilter(std::string_view text) {
    std::string filter;
    if (!HLogsDebugOptions::HLogsFilter.IsStringSet(filter)) return true;
    // A filter of "net, shop" passes a text that holds "net" or "shop"; the blanks around a piece
    // do not count.
    return std::ranges::any_of(engine::Split(filter, SPLIT, engine::SplitOptions::RemoveEmpty),
                               [&](const std::string& piece) { return engine::Contains(text, engine::Trim(piece)); });
}

} // namespace

Ref<HLogs> HLogs::Instance() {
    if (!s_Instance) {
        const auto host = engine::SceneObject::Create("Hlogs (Singleton)");
        engine::KeepAcrossScenes(host);
        // Awake sets s_Instance during this call, and the return below relies on that.
        host->AddComponent<HLogs>();
    }
    return s_Instance;
}

std::string HLogs::ViewURL() {
    return s_Instance && !s_Instance->m_GUID.empty() ? s_Instance->m_URL : Settings::GetString("hlogsUrl", {});
}

void HLogs::Awake() {
    if (s_Instance) return engine::Destroy(GetSceneObject());
    s_Instance = this;
}

void HLogs::OnEnable() {
    m_Listener.Start(
        [self = Weak<HLogs>(this)](LogLevel level, std::string_view text) { self->HandleLog(level, text); });
}

void HLogs::OnDisable() {
    m_Listener.Stop();
    // Disabled only by its own switch, it can still run a routine.
    if (!Enabled()) ProcessData();
}

void HLogs::OnDestroy() {
    m_ShuttingDown = true;
}

void HLogs::Initialize(std::string buildNum, std::string buildNum2, std::string buildType, std::string buildEnv,
                       std::string buildSubEnv) {
    m_BuildNum = std::move(buildNum);
    m_BuildNum2 = std::move(buildNum2);
    m_BuildType = std::move(buildType);
    m_BuildEnv = std::move(buildEnv);
    m_BuildSubEnv = std::move(buildSubEnv);

    m_GUID = AnalyticsUtil::NewUUID();
    // Without a host the upload URL stays empty; HandleLog then bypasses the backlog, so there is
    // nothing to post. A slash at the end of the host is cut because the path begins with one.
    if (const std::string host = Settings::GetString("hlogsHost", {}); !host.empty())
        m_UploadURL = engine::TrimEnd(host, "/") + UploadPath;
    if (const std::string viewer = Settings::GetString("hlogsViewUrl", {}); !viewer.empty())
        m_URL = viewer + "?guid=" + m_GUID;
    // Has to be read before the next line stores the new address over it; LogInformation prints it
    // as "prev".
    m_PreviousURL = PlayerPrefs::GetGlobalString(PREV_URL_KEY);
    PlayerPrefs::SetGlobalString(PREV_URL_KEY, m_URL);
    // The client ID is kept from run to run, unlike the GUID, which is new at each Initialize.
    if (!PlayerPrefs::TryGetGlobalString(PLAYERPREFS_KEY, m_ClientID)) {
        m_ClientID = AnalyticsUtil::NewUUID();
        PlayerPrefs::SetGlobalString(PLAYERPREFS_KEY, m_ClientID);
    }
    PlayerPrefs::Save();

    engine::Log::Info("[HLogs] Initialize");
    UpdateEnabledState();
}

void HLogs::UpdateEnabledState() {
    const auto controller = FindController();
    const bool forcedOn = controller && controller->HLogsForcedOn();
    // Switching the component leads to OnEnable or OnDisable, which start and stop the listener,
    // so it is already listening when the report for switching on is logged below.
    SetEnabled(forcedOn);
    if (m_Enabled == forcedOn) return;
    m_Enabled = forcedOn;
    // The report is written on the side of the switch where the engine's log is still on: before
    // turning it off, but after turning it on.
    if (!forcedOn) LogInformation(forcedOn);
    engine::Log::SetEnabled(forcedOn);
    if (forcedOn) LogInformation(forcedOn);
}

void HLogs::LogInformation(bool forcedOn) const {
    const std::string lines[] = {
        Concat("[HLogs] Enabled: ", m_Enabled),
        Concat("force on: ", forcedOn),
        "stack traces: None",
        Concat("log enabled: ", engine::Log::IsEnabled()),
        Concat("ver: ", engine::ApplicationVersion),
        "svn: " + m_BuildNum2,
        "tc: " + m_BuildNum,
        "env: " + m_BuildEnv,
        "sub env: " + (m_BuildSubEnv.empty() ? "none" : m_BuildSubEnv),
        "type: " + m_BuildType,
        "platform: " + DeviceUtil::GetUserPlatform(),
        "name: " + SystemInfo::DeviceName(),
        "os: " + SystemInfo::OperatingSystem(),
        "model: " + SystemInfo::DeviceModel(),
        "gfx api: OpenGL ES 3",
        "gpu: " + engine::Graphics::DeviceName(),
        Concat("mem: ", SystemInfo::SystemMemoryMB()),
        Concat("refresh rate: ", engine::Screen::RefreshRate(), " hz"),
        Concat("system time: ", Chrono::UtcNow(), " ts: ", Chrono::UtcNowTimestamp()),
        "prev: " + m_PreviousURL,
    };
    engine::Log::Info(engine::Join("\n", lines));
}

void HLogs::HandleLog(LogLevel level, std::string_view text) {
    if (m_Enabled != true || HLogsDebugOptions::HLogsDisabled.IsSet()) return;
    if (level != LogLevel::Exception && !PassesFilter(text)) return;
    const std::string line = RPC::Redact(text);
    const auto time = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // With no upload URL the backlog is not touched and the line counts as new, so the last error
    // is still remembered.
    const bool isRepeat = !m_UploadURL.empty() && !m_Backlog.Add(level, line, time);
    // A repeat leaves the time of the first occurrence in place. The comparison depends on the
    // order of LogLevel's values.
    if (level >= LogLevel::Assert && !isRepeat) {
        m_LastError = line;
        m_LastErrorTime = time;
    }
}

void HLogs::Update() {
    m_Timer += engine::Time::UnscaledDeltaTime();
    if (m_Timer <= SEND_DELAY) return;
    m_Timer = 0;
    ProcessData();
}

void HLogs::ProcessData() {
    // One page at a time: a second routine would replace m_SendingJSON before its page was
    // accepted. New lines go on collecting in the backlog meanwhile.
    if (m_Backlog.IsEmpty() || m_ShuttingDown || m_SendingJSON) return;
    if (Core::InternetReachabilityDirector::IsReachable()) StartRoutine(SendDataRetry());
}

Routine HLogs::SendDataRetry() {
    m_SendingJSON = m_Backlog.TakePage();
    co_await SendData();
    // There is no limit on attempts: the same page text is posted again until SendData clears it,
    // and the backlog no longer holds those lines.
    while (m_SendingJSON) {
        co_await engine::WaitRealSeconds{RETRY_DELAY};
        while (!Core::InternetReachabilityDirector::IsReachable()) co_await engine::NextFrame{};
        co_await SendData();
    }
}

Routine HLogs::SendData() {
    // The form is built again for each attempt, so a user ID that becomes known between retries
    // goes out with the page.
    const auto request = engine::WebRequest::Post(m_UploadURL, BuildForm(), "application/x-www-form-urlencoded");
    request->SetTimeout(UploadTimeout);
    request->Send();
    co_await request;
    if (request->IsSuccess()) {
        m_SendingJSON.reset();
        m_AppDataReceived = true;
    } else {
        // This warning can come back through HandleLog into the backlog; the same failure repeated
        // is folded there as long as no other line comes between.
        engine::Log::Warning("[HLogs] Failed to send sending previous page: " + request->Error());
    }
}

std::string HLogs::BuildForm() const {
    const auto controller = FindController();
    const std::string userID = controller ? controller->UserID() : std::string();
    // Needs a page in m_SendingJSON, which it dereferences. Escaping keeps an ampersand in a log
    // line from ending the field early.
    std::string form =
        Concat("guid=", m_GUID, "&userid=", engine::EscapeUrl(userID), "&data=", engine::EscapeUrl(*m_SendingJSON));
    // The app data goes with each post until one has been accepted, and is left out after that.
    if (!m_AppDataReceived) form += "&appData=" + engine::EscapeUrl(BuildAppData(userID));
    return form;
}

std::string HLogs::BuildAppData(const std::string& userID) const {
    const engine::Json data = engine::Json::Object({
        {"version", engine::ApplicationVersion},
        {"model", SystemInfo::DeviceModel()},
        {"deviceName", SystemInfo::DeviceName()},
        {"platform", static_cast<int>(Core::BuildConfig::Current().Platform)},
        {"identifier", engine::Application::Identifier()},
        {"os", SystemInfo::OperatingSystem()},
        {"quality_level", engine::QualitySettings::Level()},
        {"gpu", engine::Graphics::DeviceName()},
        {"system_language", static_cast<int>(SystemInfo::Language())},
        {"productName", DeviceUtil::GetGameTitle()},
        {"buildNum", m_BuildNum},
        {"buildNum2", m_BuildNum2},
        {"buildType", m_BuildType},
        {"buildEnv", m_BuildEnv},
        {"userID", userID},
        {"clientID", m_ClientID},
    });
    return data.Dump();
}

} // namespace Harnvik
