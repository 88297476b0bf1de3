#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "support/temp_folder.h"

/// The fixture of every test that steps frames or may log. Each test has a process of its own, so nothing needs
/// resetting. A logged error fails the test unless the test takes it. It opens a new, empty profile. Whichever build
/// the suite was compiled as, a test runs with the development build's behaviour (developer errors throw, the
/// development options and commands work) unless it sets the release behaviour itself.
class EngineTest : public testing::Test {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    static void Step(int frames = 1, float secondsEach = FrameSeconds);
    /// Steps frames until that much time has passed; after `AwaitAnswers`, no stepped time passes while a server works.
    static void StepFor(float seconds);
    /// Steps frames until the condition holds; false when it still doesn't after `seconds` of stepped time, or of
    /// wall-clock time once the clocks follow the real one. While a transfer is in flight, each frame waits for it as
    /// long as a real frame would.
    [[nodiscard]] static bool StepUntil(const std::function<bool()>& condition, float seconds = 60);
    /// From now on, each frame of `StepUntil` first waits for the answers of the transfers in flight, as an unwatched
    /// client does (`engine::Transfers::AwaitAnswers`): no stepped time passes while a server works. For a process
    /// whose servers always answer, such as a forked launch; a test of the transport's own time-outs does without.
    static void AwaitAnswers();

    /// The errors and exceptions logged since the last call.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> TakeWarnings();
    std::vector<std::string> TakeInfos();

protected:
    EngineTest();
    ~EngineTest() override;

private:
    std::vector<std::string> Take(std::vector<std::string>& lines);

    TempFolder m_ProfileFolder;
    engine::Log::ListenerId m_Listener;
    std::mutex m_LogMutex;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Warnings;
    std::vector<std::string> m_Infos;
};
