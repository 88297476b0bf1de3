#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/services/director.h"

/// Remembers why the current boot began, and decides by sampling whether its steps are reported.
class BootflowAnalyticsDirector : public IDirector {
public:
    enum class Origin { AppLaunch, Error, TimeOut, Other, Hotfix, FirstAppLaunch, AppStart };

    static constexpr const char* PP_BOOTSTRAP_ANALYTICS_THRESHOLD = "BOOTSTRAP_ANALYTICS_THRESHOLD";

    static Ref<BootflowAnalyticsDirector> Instance() { return Director::GetOrCreate<BootflowAnalyticsDirector>(); }

    void SetOrigin(Origin origin, bool allowOverride);
    /// Settles on `Other` when none was set.
    Origin GetOrigin();
    std::string GetOriginString();
    /// From 1 to 99, drawn once.
    int32_t GetSamplingNumber();
    /// The tunable, which is remembered for the boots that ask before the tables are loaded.
    int32_t GetSamplingThreshold();
    bool IsBootstrapLoggingNeeded();
    void OnBootflowEnd();

private:
    int32_t m_SamplingNumber = -1;
    std::optional<Origin> m_CurrentOrigin;
};

/// Numbers the steps of a boot, and reports each with its own duration and the time since the boot began.
class BootstrapAnalytics {
public:
    static constexpr const char* STEP_START = "start";
    static constexpr const char* STEP_LOAD_GAME_CONFIG = "load_game_configs";
    static constexpr const char* STEP_DL_ENDPOINT = "download_endpoints";
    static constexpr const char* STEP_INIT_ADS = "initialize_ads";
    static constexpr const char* STEP_GDPR_CONSENT = "gdpr_consent";
    static constexpr const char* STEP_INIT_MANAGERS = "initialize_managers";
    static constexpr const char* STEP_OS_PERMISSION = "external_os_permission";
    static constexpr const char* STEP_INIT_CUSTOMER_SUPPORT = "initialize_customer_support";
    static constexpr const char* STEP_RESOLVE_CONFLICT = "resolve_conflict";
    static constexpr const char* STEP_LOAD_VARIANT = "load_variant";
    static constexpr const char* STEP_INIT_AB_TESTING = "initialize_ab_testing";
    static constexpr const char* STEP_INIT_ABMS = "initialize_abms";
    static constexpr const char* STEP_INIT_DATA_ASSETS = "initialize_data_assets";
    static constexpr const char* STEP_INIT_IAPS = "initialize_iaps";
    static constexpr const char* STEP_LOAD_LOCS = "load_locs";
    static constexpr const char* STEP_INIT_ACCOUNT = "initialize_account";
    static constexpr const char* STEP_RETRY_SESSION = "retry_session";
    static constexpr const char* STEP_SYNC_SESSION = "sync_session";
    static constexpr const char* STEP_START_TRANSITION = "start_transition";
    static constexpr const char* STEP_LOAD_TRANSITION = "load_transition";
    static constexpr const char* STEP_FINISH_TRANSITION = "finish_transition";
    static constexpr const char* STEP_END = "end";

    static constexpr const char* DBE_RESULT_SUCCESS = "succeeded";
    static constexpr const char* DBE_RESULT_FAIL = "failed";

    BootstrapAnalytics() = delete;

    /// Once a boot has lost the sampling draw, none is started until the program ends.
    static void TryStartProcess();
    /// Ignored while no process is started.
    static void EndStep(std::string_view stepName, bool success = true, std::string_view error = {},
                        std::string_view trace = {});
    static void EndProcess();

    /// Empty before the first boot.
    static const std::string& EventID() { return m_EventID; }
    static bool Started() { return m_Started; }
    static bool FailedAnalyticsThreshold() { return m_FailedAnalyticsThreshold; }

    /// Writes only while the option `LogsAnalytics` is on.
    static void Log(std::string_view message);

private:
    static inline std::string m_EventID;
    static inline double m_ProcessStartTime = 0;
    static inline double m_PreviousStepEndTime = 0;
    static inline bool m_Started = false;
    static inline bool m_FailedAnalyticsThreshold = false;
};
