#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace engine {

/// In order of severity.
enum class LogLevel { Info, Warning, Assert, Error, Exception };

/// The program's log, usable from any thread.
namespace Log {

using ListenerId = int;
/// Runs on the thread that logs, so it may touch engine objects only after checking that it is on the main thread.
using Listener = std::function<void(LogLevel level, std::string_view message)>;

void Write(LogLevel level, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Logs "ClassName: message".
void Exception(const std::exception& exception);

/// While off, information lines are dropped.
void SetEnabled(bool enabled);
bool IsEnabled();
/// Entries below this level are dropped.
void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
/// Whether entries are printed to the standard error stream, as they are at first. Listeners hear them either way.
void SetConsoleOutput(bool enabled);
/// Entries below this level are not printed, but are kept and heard as before. At first nothing is held back.
void SetConsoleMinimumLevel(LogLevel level);

/// The id is never 0. What a listener logs itself is printed, but reaches no listener.
ListenerId AddListener(Listener listener);
/// Once this returns, the listener is not running on any other thread. An unknown id is ignored.
void RemoveListener(ListenerId id);

} // namespace Log
} // namespace engine
