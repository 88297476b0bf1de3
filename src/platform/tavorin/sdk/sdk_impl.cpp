/*
 * Runs crash reporting for device implementations on a cached copy of the SDK's configuration.
 * Setup fills the cache and starts the reporter, later updates replace the copy, and each report
 * reads it under the mutex.
 */
#include "platform/tavorin/sdk/sdk_impl.h"

#include "engine/device/telemetry.h"
#include "platform/tavorin/sdk/qx_log.h"

namespace Tavorin {

namespace Telemetry = engine::Telemetry;

void TavorinSdkImpl::SetupCrashReporting() {
    QxLog::Log("SetupCrashReporting");
    // Has to come first, since the cached configuration, with the key that the reporter starts
    // with, is blank until then.
    UpdateCrashReportConfig();
    const CrashReportConfig config = CurrentConfig();
    QxLog::Log("crashReportConfig.guid ", config.guid);

    const std::string nativeSdkVersion = GetNativeSdkVersion();
    const std::string korbelSdkVersion = GetKorbelSdkVersion();
    QxLog::Log("nativeSdkVersion ", nativeSdkVersion);
    QxLog::Log("korbelSdkVersion ", korbelSdkVersion);

    // Holds `this`, so the object must live as long as reports can be written. The guid is read
    // anew for each report and follows a change of user, while the versions are fixed at setup.
    const auto addMetadata = [this, nativeSdkVersion, korbelSdkVersion](Telemetry::CrashReport& report) {
        QxLog::Log("Adding metadata to a crash report");
        report.AddMetadata("User", "guid", CurrentConfig().guid);
        report.AddMetadata("Tavorin", "korbelSdkVersion", korbelSdkVersion);
        report.AddMetadata("Tavorin", "nativeSdkVersion", nativeSdkVersion);
        return true;
    };
    Telemetry::StartCrashReporting(
        {.ApiKey = config.projectId, .MaxBreadcrumbs = 100, .ReportsLoggedErrors = false, .BeforeSend = {addMetadata}});
    QxLog::Log("Crash reporting started");
}

void TavorinSdkImpl::UpdateCrashReportConfig() {
    // Fetched before the lock is taken, so a slow SDK call cannot hold up a thread that is writing
    // a report.
    const CrashReportConfig fetched = GetCrashReportConfig();
    QxLog::Log("UpdateCrashReportConfig guid: ", fetched.guid);
    const std::scoped_lock lock(m_ConfigMutex);
    crashReportConfig = fetched;
}

void TavorinSdkImpl::LogHandledException(const std::exception& exception) {
    Telemetry::NotifyHandled(exception);
    QxLog::Log("LogHandledException ", exception.what());
}

void TavorinSdkImpl::LeaveBreadcrumb(const std::string& message) {
    Telemetry::LeaveBreadcrumb(message);
    QxLog::Log("LeaveBreadcrumb ", message);
}

SdkApi::CrashReportConfig TavorinSdkImpl::CurrentConfig() {
    const std::scoped_lock lock(m_ConfigMutex);
    return crashReportConfig;
}

} // namespace Tavorin
