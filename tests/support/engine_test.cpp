/*
 * Runs a test's frames and gathers what the engine logs meanwhile. A listener sorts messages into
 * three lists for as long as the fixture lives; a test empties a list by taking it, and errors
 * left at the end fail the test. Stepping is static, so helpers without a fixture can drive frames
 * too.
 */
#include "support/engine_test.h"

#include "core/build_config.h"
#include "engine/base/worker_queue.h"
#include "engine/net/web_request.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"
#include "engine/storage/profile.h"

using engine::LogLevel;

namespace {

// Belongs to the process, not to one fixture, and is never cleared once set.
bool s_AwaitsAnswers = false;
/// Far longer than a server on this machine takes to answer, however loaded the machine.
constexpr auto AnswerCeiling = std::chrono::seconds(60);

} // namespace

EngineTest::EngineTest() {
    Core::BuildConfig::Current().IsRelease = false;
    m_Listener = engine::Log::AddListener([this](LogLevel level, std::string_view message) {
        // Messages may come from other threads, so the lists are written and taken under this
        // lock.
        const std::scoped_lock lock(m_LogMutex);
        (level == LogLevel::Info ? m_Infos : level == LogLevel::Warning ? m_Warnings : m_Errors).emplace_back(message);
    });
    engine::Profile::Open(m_ProfileFolder.Path());
}

EngineTest::~EngineTest() {
    // Background work may still log or use the profile, so it finishes before the profile closes
    // and the listener goes.
    engine::WorkerQueue::WaitUntilIdle();
    engine::Profile::Close();
    engine::Log::RemoveListener(m_Listener);
    EXPECT_THAT(m_Errors, testing::IsEmpty()) << "The test did not expect these errors";
}

void EngineTest::Step(int frames, float secondsEach) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(secondsEach);
}

void EngineTest::StepFor(float seconds) {
    // The small subtraction absorbs float error: a quotient a hair above 60 still gives 60 frames,
    // while 0.02 seconds (1.2 frames) rounds up to 2.
    const int frames = static_cast<int>(std::ceil(seconds / FrameSeconds - 0.001f));
    for (int i = 0; i < frames; ++i) {
        if (s_AwaitsAnswers) engine::Transfers::AwaitAnswers(AnswerCeiling);
        Step();
    }
}

bool EngineTest::StepUntil(const std::function<bool()>& condition, float seconds) {
    // On the real clock, what the client waits for (the gap between server calls, a reply) takes wall-clock time,
    // however quickly the frames step, so the wait is measured on that clock.
    const double start = engine::Time::MeasuringSeconds();
    // The condition is tested before the first frame, so one that already holds costs no step.
    for (float stepped = 0; !condition(); stepped += FrameSeconds) {
        const double waited = engine::Time::FollowsRealClock() ? engine::Time::MeasuringSeconds() - start : stepped;
        if (waited >= seconds) return false;
        if (s_AwaitsAnswers) engine::Transfers::AwaitAnswers(AnswerCeiling);
        engine::Transfers::WaitForActivity(std::chrono::milliseconds(16));
        engine::WorkerQueue::WaitUntilIdle();
        Step();
    }
    return true;
}

void EngineTest::AwaitAnswers() {
    s_AwaitsAnswers = true;
}

std::vector<std::string> EngineTest::TakeErrors() {
    return Take(m_Errors);
}

std::vector<std::string> EngineTest::TakeWarnings() {
    return Take(m_Warnings);
}

std::vector<std::string> EngineTest::TakeInfos() {
    return Take(m_Infos);
}

std::vector<std::string> EngineTest::Take(std::vector<std::string>& lines) {
    const std::scoped_lock lock(m_LogMutex);
    return std::exchange(lines, {});
}
