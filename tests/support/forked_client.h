#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

// Launches of a client as forked processes that a fault may really kill, for tests of what survives a kill.
namespace test {

/// Runs `play` in a child that dies with the test, logs to "log" in `folder` and starts its clock at `launchTime`, so
/// that each launch stamps its commands no later than the last one did. The child exits with 0 when `play` returns,
/// and with 1 when it throws.
pid_t ForkClient(const std::filesystem::path& folder, std::chrono::system_clock::time_point launchTime,
                 const std::function<void()>& play);

/// Waits for the child's end, and gives its exit code or 128 and the signal that ended it. A child that stops itself
/// gets `onStop` and is then continued.
int AwaitClient(pid_t client, const std::function<void()>& onStop = {});

/// Steps frames until the condition holds, and throws after two minutes of stepped time.
using Await = std::function<void(const std::function<bool()>&)>;

/// The login state's phases that log in and set the account up, without the one that loads content.
void LogInAsTheLoginStateDoes(const Await& await);

} // namespace test
