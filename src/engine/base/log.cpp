#include "engine/base/log.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/base/bounded_file.h"
#include "engine/base/format.h"
#include "engine/base/log_output.h"
#include "engine/base/scoped_value.h"

namespace engine::Log {
namespace {

struct LogState {
    std::atomic<bool> Enabled = true;
    std::atomic<bool> Console = true;
    std::atomic<LogLevel> Minimum = LogLevel::Info;
    std::atomic<LogLevel> ConsoleMinimum = LogLevel::Info;
    std::atomic<SecretFilter> Filter = nullptr;
    std::mutex FileMutex;
    std::filesystem::path File;
    /// The line being appended to the file, kept under `FileMutex` so that its room is reused.
    std::string Stamped;
    /// The line being printed, kept so that its room is reused; a line that a filter writes while it is built, or
    /// that another thread writes meanwhile, is built apart.
    std::recursive_mutex LineMutex;
    std::string Line;
    bool LineBusy = false;
    /// Held while listeners run, and recursive so that they may add and remove listeners.
    std::recursive_mutex Mutex;
    std::map<ListenerId, std::shared_ptr<Listener>> Listeners;
    ListenerId LastId = 0;
    bool Notifying = false;
};

/// Never destroyed: destructors of other statics may still log.
LogState& State() {
    static auto* state = new LogState;
    return *state;
}

/// Appends the moment as "yyyy-MM-dd HH:mm:ssZ" in UTC, as `DateTime::ToString("u")` writes it, without a text of its
/// own.
void AppendStamp(std::string& text, std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(seconds - day);
    char stamp[32];
    const int length = std::snprintf(
        stamp, sizeof stamp, "%04d-%02u-%02u %02d:%02d:%02dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    text.append(stamp, static_cast<size_t>(std::max(length, 0)));
}

/// The lines that are printed and appended are built in texts that keep their room, so that a line that a busy frame
/// writes allocates nothing once a line as long has been written.
void AppendToFile(LogState& state, std::string_view line) {
    const std::lock_guard lock(state.FileMutex);
    if (state.File.empty()) return;
    std::string& stamped = state.Stamped;
    stamped.clear();
    AppendStamp(stamped, std::chrono::system_clock::now());
    stamped += ' ';
    stamped += line;
    AppendBounded(state.File, stamped, MaxFileBytes);
}

void Print(LogState& state, LogLevel level, std::string_view message) {
    constexpr std::string_view labels[] = {"info", "warning", "assert", "error", "exception"};
    const std::lock_guard lock(state.LineMutex);
    std::string apart;
    std::string& line = state.LineBusy ? apart : state.Line;
    const ScopedValue busy(state.LineBusy, true);
    line.clear();
    line += '[';
    line += labels[static_cast<int>(level)];
    line += "] ";
    if (const SecretFilter filter = state.Filter) {
        line += filter(message);
    } else {
        line += message;
    }
    line += '\n';
    if (state.Console && level >= state.ConsoleMinimum) std::fwrite(line.data(), 1, line.size(), stderr);
    if (level >= LogLevel::Warning) AppendToFile(state, line);
}

void Notify(LogState& state, LogLevel level, std::string_view message) {
    const std::lock_guard lock(state.Mutex);
    if (state.Notifying) return;
    state.Notifying = true;
    const ListenerId last = state.LastId;
    for (auto entry = state.Listeners.begin(); entry != state.Listeners.end() && entry->first <= last;) {
        const auto [id, listener] = *entry;
        try {
            (*listener)(level, message);
        } catch (const std::exception& exception) {
            Exception(exception);
        }
        entry = state.Listeners.upper_bound(id);
    }
    state.Notifying = false;
}

std::string ClassName(const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    const std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                       std::free);
    const std::string_view name = plain ? plain.get() : mangled;
    return std::string(name.substr(name.rfind(':') + 1));
}

} // namespace

void Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (level < state.Minimum || (level == LogLevel::Info && !state.Enabled)) return;
    if (state.Console || level >= LogLevel::Warning) Print(state, level, message);
    Notify(state, level, message);
}

void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}

void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}

void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Exception(const std::exception& exception) {
    Write(LogLevel::Exception, Concat(ClassName(exception), ": ", exception.what()));
}

void SetEnabled(bool enabled) {
    State().Enabled = enabled;
}

bool IsEnabled() {
    return State().Enabled;
}

void SetMinimumLevel(LogLevel level) {
    State().Minimum = level;
}

LogLevel MinimumLevel() {
    return State().Minimum;
}

void SetConsoleOutput(bool enabled) {
    State().Console = enabled;
}

void SetConsoleMinimumLevel(LogLevel level) {
    State().ConsoleMinimum = level;
}

void SetFile(std::filesystem::path file) {
    LogState& state = State();
    const std::lock_guard lock(state.FileMutex);
    state.File = std::move(file);
}

void SetSecretFilter(SecretFilter filter) {
    State().Filter = filter;
}

std::string MaskSecrets(std::string_view text) {
    const SecretFilter filter = State().Filter;
    return filter ? filter(text) : std::string(text);
}

ListenerId AddListener(Listener listener) {
    LogState& state = State();
    const std::lock_guard lock(state.Mutex);
    state.Listeners.emplace(++state.LastId, std::make_shared<Listener>(std::move(listener)));
    return state.LastId;
}

void RemoveListener(ListenerId id) {
    LogState& state = State();
    const std::lock_guard lock(state.Mutex);
    state.Listeners.erase(id);
}

} // namespace engine::Log
