#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

/// The analytics and crash-reporting services. On the desktop nothing leaves the machine: each appends JSON, one
/// record a line, to a bounded file in the open profile.
namespace engine::Telemetry {

std::filesystem::path EventsFile();
std::filesystem::path CrashReportsFile();

// Analytics, on the main thread.

void StartAnalytics();
/// Noted beside each later event.
void SetAdvertiserConsent(bool consent);
/// Throws `InvalidOperationException` before `StartAnalytics`.
void RecordEvent(std::string_view name, Json parameters);

// Crash reports, from any thread. Before `StartCrashReporting` these do nothing.

/// A report on its way out.
struct CrashReport {
    void AddMetadata(std::string_view section, std::string_view key, Json value);

    std::string Message;
    Json Metadata = Json::Object();
};

struct CrashReporting {
    /// Names the project to a hosted service; it is never written to the file.
    std::string ApiKey;
    size_t MaxBreadcrumbs = 25;
    /// Whether an exception in the log makes a report.
    bool ReportsLoggedErrors = true;
    /// Each may add to the report, or give false to drop it. They do not run for a fatal signal.
    std::vector<std::function<bool(CrashReport&)>> BeforeSend;
};

/// From here on a fatal signal is recorded too, and then takes its course.
void StartCrashReporting(CrashReporting configuration);
void NotifyHandled(const std::exception& exception);
void LeaveBreadcrumb(std::string_view message);

} // namespace engine::Telemetry
