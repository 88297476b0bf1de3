#include "engine/base/log.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/bounded_file.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/log_output.h"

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

void AppendToFile(LogState& state, std::string_view line) {
    const std::lock_guard lock(state.FileMutex);
    if (state.File.empty()) return;
    const DateTime now(std::chrono::system_clock::now());
    AppendBounded(state.File, Concat(now.ToString("u"), " ", line), MaxFileBytes);
}

void Print(LogState& state, LogLevel level, std::string_view message) {
    constexpr std::string_view labels[] = {"info", "warning", "assert", "error", "exception"};
    const std::string line = Concat("[", labels[static_cast<int>(level)], "] ", MaskSecrets(message), "\n");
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
