/*
 * Times the steps of a boot and sends an event for each one that passes the sampling check.
 * BootflowAnalyticsDirector holds the origin and the sampling draw, while the static
 * BootstrapAnalytics holds the running process: its ID, its start and the end of the latest step.
 * The origin should be set first; TryStartProcess then opens the process, EndStep closes one step
 * at a time, and OnBootflowEnd sends the last step and forgets the origin. Steps have no start
 * call: each lasts from the end of the step before it.
 */
#include "analytics/telemetry/bootstrap_analytics.h"

#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_log.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/session_analytics.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "data/values/global_tunables.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_ENUM(BootflowAnalyticsDirector::Origin, AppLaunch, Error, TimeOut, Other, Hotfix, FirstAppLaunch, AppStart);

QUOR_REGISTER(BootflowAnalyticsDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

using Steps = BootstrapAnalytics;

/// A step's position is its number in the reports.
constexpr std::array<std::string_view, 22> StepNames{
    Steps::STEP_START,
    Steps::STEP_LOAD_GAME_CONFIG,
    Steps::STEP_DL_ENDPOINT,
    Steps::STEP_INIT_ADS,
    Steps::STEP_GDPR_CONSENT,
    Steps::STEP_INIT_MANAGERS,
    Steps::STEP_OS_PERMISSION,
    Steps::STEP_INIT_CUSTOMER_SUPPORT,
    Steps::STEP_RESOLVE_CONFLICT,
    Steps::STEP_LOAD_VARIANT,
    Steps::STEP_INIT_AB_TESTING,
    Steps::STEP_INIT_ABMS,
    Steps::STEP_INIT_DATA_ASSETS,
    Steps::STEP_INIT_IAPS,
    Steps::STEP_LOAD_LOCS,
    Steps::STEP_INIT_ACCOUNT,
    Steps::STEP_RETRY_SESSION,
    Steps::STEP_SYNC_SESSION,
    Steps::STEP_START_TRANSITION,
    Steps::STEP_LOAD_TRANSITION,
    Steps::STEP_FINISH_TRANSITION,
    Steps::STEP_END,
};

// One finished step. ToString supplies the log text through Format, while LogStep picks the
// event's attributes itself, so a new field has to be added in both places to reach both.
struct BootstrapStep {
    std::string ToString() const {
        const engine::Json json = engine::Json::Object({
            {"EventID", ProcessID},
            {"Origin", Origin},
            {"StepNumber", Number},
            {"StepName", Name},
            {"StepResult", Result},
            {"ErrorMessage", ErrorMessage},
            {"ErrorTrace", ErrorTrace},
            {"StepDuration", Duration},
            {"CumulativeDuration", ProcessDuration},
        });
        return json.Dump(2);
    }

    std::string ProcessID;
    std::string Origin;
    int32_t Number = 0;
    std::string Name;
    std::string Result;
    std::string ErrorMessage;
    std::string ErrorTrace;
    /// In milliseconds.
    int32_t Duration = 0;
    int32_t ProcessDuration = 0;
};

void LogStep(const BootstrapStep& step) {
    // Asked again for each step, since the origin and the threshold can change after the process
    // has started.
    if (!BootflowAnalyticsDirector::Instance()->IsBootstrapLoggingNeeded())
        return BootstrapAnalytics::Log("[BootstrapAnalytics] Bootstrap event analytics will not be sent.");
    BootstrapAnalytics::Log(Format("Logging step {0}:\n{1}", step.Name, step));
    const auto manager = AnalyticsManager::IfInitialized();
    if (!manager) return Core::DebugUtil::DevException("[Analytics Bootstrap] AnalyticsManager is not initialized");

    AnalyticAttributes attributes;
    if (const auto session = Director::Get<SessionAnalyticsDirector>(); session && !session->SessionID().empty())
        attributes["s__game_session_id"] = session->SessionID();
    attributes.insert({
        {"s__bootstrap_event_id", step.ProcessID},
        {"s__bootstrap_origin", step.Origin},
        {"i32__step_number", step.Number},
        {"s__step_name", step.Name},
        {"i32__step_duration", step.Duration},
        {"i32__bootstrap_duration", step.ProcessDuration},
    });
    manager->SendEvent("bootstrap_step_reached", std::move(attributes));
}

} // namespace

void BootflowAnalyticsDirector::SetOrigin(Origin origin, bool allowOverride) {
    // Without the override the first origin wins: after Error, a plain AppLaunch changes nothing
    // until OnBootflowEnd has cleared it.
    if (allowOverride || !m_CurrentOrigin) m_CurrentOrigin = origin;
}

BootflowAnalyticsDirector::Origin BootflowAnalyticsDirector::GetOrigin() {
    if (!m_CurrentOrigin) {
        BootstrapAnalytics::Log("Tried Starting BootstrapAnalytics before setting an Origin!");
        // Stored and not just returned, so later steps report the same origin, and a SetOrigin
        // without override then comes too late.
        m_CurrentOrigin = Origin::Other;
    }
    return *m_CurrentOrigin;
}

std::string BootflowAnalyticsDirector::GetOriginString() {
    const Origin origin = GetOrigin();
    switch (origin) {
        case Origin::AppLaunch: return "app_launch";
        case Origin::Error: return "reboot_error";
        case Origin::TimeOut: return "reboot_background";
        case Origin::Other: return "reboot_other";
        case Origin::Hotfix: return "hotfix";
        case Origin::FirstAppLaunch: return "first_app_launch";
        case Origin::AppStart: return "app_start";
    }
    return Core::DebugUtil::DevExceptionReturnObject(AnalyticsUtil::NA, "Unhandled Bootstrap Origin: {0}", origin);
}

int32_t BootflowAnalyticsDirector::GetSamplingNumber() {
    // Not the shared generator: a fixed seed would put every device on the same side of the threshold.
    if (m_SamplingNumber < 0) m_SamplingNumber = engine::RandomGenerator().Range(1, 100);
    return m_SamplingNumber;
}

int32_t BootflowAnalyticsDirector::GetSamplingThreshold() {
    const int32_t threshold = GlobalTunableDB::BootstrapAnalyticsThreshold();
    // With no tunable yet, the value saved by an earlier boot is used; with none saved either,
    // INT32_MAX lets every draw through.
    if (threshold <= 0) return PlayerPrefs::GetInt(PP_BOOTSTRAP_ANALYTICS_THRESHOLD, INT32_MAX);
    PlayerPrefs::SetInt(PP_BOOTSTRAP_ANALYTICS_THRESHOLD, threshold);
    return threshold;
}

bool BootflowAnalyticsDirector::IsBootstrapLoggingNeeded() {
    // Boots after an error and first launches skip the draw. An unset origin equals neither of
    // them, so it goes on to the checks below.
    if (m_CurrentOrigin == Origin::Error || m_CurrentOrigin == Origin::FirstAppLaunch) return true;
    const auto session = Director::Get<SessionAnalyticsDirector>();
    // Strictly less: with a threshold of 30 the draws 1 to 29 pass, with 1 none does, and with 100
    // all do, as 99 is the highest draw.
    return (session && session->SessionWasTriggeredByNotification()) || GetSamplingNumber() < GetSamplingThreshold();
}

void BootflowAnalyticsDirector::OnBootflowEnd() {
    // This comes first because the last step still reads the origin; after the reset, GetOrigin
    // would settle on Other.
    BootstrapAnalytics::EndProcess();
    m_CurrentOrigin.reset();
}

void BootstrapAnalytics::TryStartProcess() {
    if (m_Started || m_FailedAnalyticsThreshold) return Log("Process already started");
    m_EventID = AnalyticsUtil::NewUUID();
    m_FailedAnalyticsThreshold = !BootflowAnalyticsDirector::Instance()->IsBootstrapLoggingNeeded();
    if (m_FailedAnalyticsThreshold)
        return Log("Not starting the Bootstrap Analytics process because we failed the sampling check");

    // EndStep ignores calls until this is set, so it has to come before the start step is sent.
    m_Started = true;
    m_ProcessStartTime = m_PreviousStepEndTime = engine::Time::RealtimeSinceStartup();
    EndStep(STEP_START);
    AnalyticsMessage::Route(AnalyticsMessage::Type::BootstrapStart, NullMessageData::Empty);
}

void BootstrapAnalytics::EndStep(std::string_view stepName, bool success, std::string_view error,
                                 std::string_view trace) {
    if (!m_Started) {
        return Log(Format("Tried ending a step before the process was started: {0}, failed threshold: {1}", stepName,
                          m_FailedAnalyticsThreshold));
    }
    const int32_t number = IndexOf(StepNames, stepName);
    // Returns before the clock moves, so the time spent in an unknown step is counted in the next
    // known one.
    if (number < 0) return Log(Concat("Tried starting a step that doesn't have a number: ", stepName));

    const double now = engine::Time::RealtimeSinceStartup();
    // Taking the old end while storing the new one leaves no gap between steps. In a process begun
    // at 10.0 s whose last step ended at 12.0 s, a step ended at 12.5 s reports a duration of 500
    // and a cumulative 2500.
    const double previous = std::exchange(m_PreviousStepEndTime, now);
    LogStep({
        .ProcessID = m_EventID,
        .Origin = BootflowAnalyticsDirector::Instance()->GetOriginString(),
        .Number = number,
        .Name = std::string(stepName),
        .Result = success ? DBE_RESULT_SUCCESS : DBE_RESULT_FAIL,
        .ErrorMessage = AnalyticsUtil::OrNA(error),
        .ErrorTrace = AnalyticsUtil::OrNA(trace),
        .Duration = engine::ToInt((now - previous) * 1000),
        .ProcessDuration = engine::ToInt((now - m_ProcessStartTime) * 1000),
    });
}

void BootstrapAnalytics::EndProcess() {
    if (!m_Started) return;
    // Has to run before m_Started is cleared, or EndStep would ignore it.
    EndStep(STEP_END);
    m_Started = false;
    m_FailedAnalyticsThreshold = false;
    AnalyticsMessage::Route(AnalyticsMessage::Type::BootstrapEnd, NullMessageData::Empty);
}

void BootstrapAnalytics::Log(std::string_view message) {
    WriteAnalyticsLog(engine::LogLevel::Info, "[Analytics Bootstrap] ", message);
}
