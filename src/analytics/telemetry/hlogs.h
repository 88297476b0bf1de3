#pragma once

#include <optional>
#include <string>

#include "analytics/telemetry/hlog_backlog.h"
#include "engine/base/main_thread_log_listener.h"
#include "engine/scene/behaviour.h"

namespace Harnvik {

/// The service that decides whether the remote log is on.
class IHLogController : public virtual Object {
public:
    virtual bool HLogsForcedOn() = 0;
    virtual std::string UserID() = 0;
};

/// Uploads the main thread's log in pages, so that a tester's run can be read from afar. While it is off, so is the
/// engine's log. The setting "hlogsHost" names the service; without it nothing is kept or sent.
class HLogs : public engine::Behaviour {
public:
    static constexpr float SEND_DELAY = 2;
    static constexpr float RETRY_DELAY = 2;
    static constexpr const char* PLAYERPREFS_KEY = "hlogs_clientID";
    static constexpr const char* PREV_URL_KEY = "PREV_URL_KEY";

    /// Made on first use.
    static Ref<HLogs> Instance();
    static bool IsEnabled() { return s_Instance && s_Instance->m_Enabled == true; }
    /// The viewer's page of this launch, or its start page before `Initialize`: the settings "hlogsViewUrl" and
    /// "hlogsUrl".
    static std::string ViewURL();

    void Initialize(std::string buildNum, std::string buildNum2, std::string buildType, std::string buildEnv,
                    std::string buildSubEnv);
    void UpdateEnabledState();

    /// The last error that was captured, and its seconds since start-up.
    const std::string& LastError() const { return m_LastError; }
    float LastErrorTime() const { return m_LastErrorTime; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override;

    void LogInformation(bool forcedOn) const;
    void HandleLog(engine::LogLevel level, std::string_view text);
    void ProcessData();
    Routine SendDataRetry();
    Routine SendData();
    std::string BuildForm() const;
    std::string BuildAppData(const std::string& userID) const;

    static inline constinit Weak<HLogs> s_Instance;

    HLogBacklog m_Backlog;
    std::optional<std::string> m_SendingJSON;
    bool m_AppDataReceived = false;
    bool m_ShuttingDown = false;
    std::string m_BuildNum;
    std::string m_BuildNum2;
    std::string m_BuildEnv;
    std::string m_BuildSubEnv;
    std::string m_BuildType;
    std::string m_GUID;
    std::string m_ClientID;
    float m_Timer = SEND_DELAY;
    std::string m_UploadURL;
    std::string m_URL;
    std::string m_PreviousURL;
    std::string m_LastError;
    float m_LastErrorTime = 0;
    std::optional<bool> m_Enabled;
    engine::MainThreadLogListener m_Listener;
};

} // namespace Harnvik
