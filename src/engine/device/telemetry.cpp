/*
 * Appends analytics events and crash reports as JSON lines to two size-limited files in the
 * profile. Events go straight from the caller to their file. Handled and logged exceptions pass
 * through the configured callbacks, then are masked and written together with the recent
 * breadcrumbs. Fatal signals take a separate path that writes a ready-made record and hands over
 * to the earlier handler. Crash state is shared between threads under one mutex, which the signal
 * handler does not take.
 */
#include "engine/device/telemetry.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <deque>
#include <mutex>
#include <optional>

#include "engine/base/bounded_file.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/log_output.h"
#include "engine/storage/profile.h"

namespace engine::Telemetry {
namespace {

// 4 MiB, applied to each of the two files by itself.
constexpr uintmax_t MaxFileBytes = 4 << 20;

constinit bool s_AnalyticsStarted = false;
constinit bool s_AdvertiserConsent = false;

// The mutex guards the configuration and the breadcrumbs. The path is read without it by the
// signal handler, which could otherwise wait on a lock that its own thread holds.
struct CrashState {
    std::mutex Mutex;
    std::optional<CrashReporting> Configuration;
    std::deque<std::string> Breadcrumbs;
    /// Never changes once the signal handlers are installed.
    std::filesystem::path File;
};

CrashState& Crashes() {
    // Never destroyed, so a thread or a signal during exit still finds it.
    static auto* state = new CrashState;
    return *state;
}

// The record is a complete line made ahead of time, so the handler neither formats nor allocates.
struct FatalSignal {
    int Number;
    std::string_view Record;
    struct sigaction Previous;
};

constinit std::array<FatalSignal, 5> s_FatalSignals{{
    {SIGABRT, "{\"kind\":\"crash\",\"message\":\"SIGABRT\"}\n", {}},
    {SIGBUS, "{\"kind\":\"crash\",\"message\":\"SIGBUS\"}\n", {}},
    {SIGFPE, "{\"kind\":\"crash\",\"message\":\"SIGFPE\"}\n", {}},
    {SIGILL, "{\"kind\":\"crash\",\"message\":\"SIGILL\"}\n", {}},
    {SIGSEGV, "{\"kind\":\"crash\",\"message\":\"SIGSEGV\"}\n", {}},
}};

void OnFatalSignal(int number, siginfo_t* info, void*) {
    for (const FatalSignal& fatal : s_FatalSignals) {
        if (fatal.Number != number) continue;
        // Put back first, so a second fault in the lines below reaches the previous handler
        // instead of coming back here.
        sigaction(number, &fatal.Previous, nullptr);
        const int file = open(Crashes().File.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (file >= 0) std::ignore = write(file, fatal.Record.data(), fatal.Record.size());
    }
    // A fault happens again by itself when this returns, which keeps its address for the previous handler.
    if (info->si_code <= 0) raise(number);
}

void CatchFatalSignals() {
    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    // On a thread that has set up an alternate stack the handler runs there, which lets it work
    // after a stack overflow.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (FatalSignal& fatal : s_FatalSignals) sigaction(fatal.Number, &action, &fatal.Previous);
}

// Gives a copy, so the callbacks can run with the mutex free and a new configuration cannot change
// the one in use.
std::optional<CrashReporting> CurrentConfiguration() {
    const std::lock_guard lock(Crashes().Mutex);
    return Crashes().Configuration;
}

void SendReport(const CrashReporting& configuration, std::string_view kind, std::string_view message) {
    CrashReport report{.Message = std::string(message)};
    // Runs before the lock is taken: a callback may leave a breadcrumb, which would deadlock on
    // the held mutex. The first to return false drops the report.
    for (const auto& callback : configuration.BeforeSend) {
        if (!callback(report)) return;
    }
    CrashState& state = Crashes();
    const std::lock_guard lock(state.Mutex);
    const Json record = Json::Object({
        {"kind", kind},
        {"message", Log::MaskSecrets(report.Message)},
        {"metadata", std::move(report.Metadata)},
        {"breadcrumbs", Json::Array({state.Breadcrumbs.begin(), state.Breadcrumbs.end()})},
    });
    // Masking the whole dumped line also covers metadata that callbacks added.
    AppendBounded(state.File, Log::MaskSecrets(record.Dump()) + "\n", MaxFileBytes);
}

void OnLog(LogLevel level, std::string_view message) {
    if (level != LogLevel::Exception) return;
    const auto configuration = CurrentConfiguration();
    if (configuration && configuration->ReportsLoggedErrors) SendReport(*configuration, "logged", message);
}

} // namespace

std::filesystem::path EventsFile() {
    return Profile::Folder() / "analytics.jsonl";
}

std::filesystem::path CrashReportsFile() {
    return Profile::Folder() / "crashes.jsonl";
}

void StartAnalytics() {
    s_AnalyticsStarted = true;
}

void SetAdvertiserConsent(bool consent) {
    s_AdvertiserConsent = consent;
}

void RecordEvent(std::string_view name, Json parameters) {
    // Starting analytics must come first; calling too early is treated as an error of the caller,
    // while a failed write below is just logged.
    if (!s_AnalyticsStarted) throw InvalidOperationException("The analytics service has not been started");
    const Json record = Json::Object(
        {{"name", name}, {"advertiserConsent", s_AdvertiserConsent}, {"parameters", std::move(parameters)}});
    if (!AppendBounded(EventsFile(), record.Dump() + "\n", MaxFileBytes))
        Log::Warning(Concat("Cannot write the event ", name, " to ", EventsFile().string()));
}

void CrashReport::AddMetadata(std::string_view section, std::string_view key, Json value) {
    // A section is created at its first key and extended by later ones.
    Json* members = Metadata.Find(section);
    (members ? *members : Metadata.Set(section, Json::Object())).Set(key, std::move(value));
}

void StartCrashReporting(CrashReporting configuration) {
    CrashState& state = Crashes();
    static std::once_flag installed;
    // Runs at the first call alone. The path is set before the handlers that read it, and it stays
    // as it was then; later calls replace the configuration only. Installing the handlers twice
    // would save this handler as its own predecessor.
    std::call_once(installed, [&] {
        state.File = CrashReportsFile();
        CatchFatalSignals();
        Log::AddListener(&OnLog);
    });
    const std::lock_guard lock(state.Mutex);
    state.Configuration = std::move(configuration);
}

void NotifyHandled(const std::exception& exception) {
    if (const auto configuration = CurrentConfiguration()) SendReport(*configuration, "handled", exception.what());
}

void LeaveBreadcrumb(std::string_view message) {
    CrashState& state = Crashes();
    const std::lock_guard lock(state.Mutex);
    if (!state.Configuration) return;
    state.Breadcrumbs.push_back(Log::MaskSecrets(message));
    // With a limit of 25, the 26th breadcrumb pushes out the oldest.
    if (state.Breadcrumbs.size() > state.Configuration->MaxBreadcrumbs) state.Breadcrumbs.pop_front();
}

} // namespace engine::Telemetry
