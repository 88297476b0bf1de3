#include "engine/host/host.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/time.h>
#include <unistd.h>

#include "engine/audio/audio_output.h"
#include "engine/base/worker_queue.h"
#include "engine/device/url_opener.h"
#include "engine/gfx/screen.h"
#include "engine/host/scenario.h"
#include "engine/net/web_request.h"
#include "engine/scene/application.h"
#include "engine/scene/background_task.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"

using namespace std::chrono_literals;

namespace engine {
namespace {

constexpr float ScriptedFrameSeconds = 1.0f / 60.0f;
/// Far longer than a server on this machine takes to answer, however loaded the machine.
constexpr auto AnswerCeiling = 60s;
/// How long the frame under way when a signal comes may take to get back to the loop: far longer than a frame takes on
/// a machine however loaded, so that only a frame that waits on a hung worker reaches it.
constexpr int64_t InterruptDeadlineMicroseconds = 5'000'000;
/// How long the program's own end may take, after a quit or once a signal has reached the loop, on a machine however
/// loaded (a sanitizer build checks its whole heap for leaks on the way out): only a worker that hangs reaches it.
constexpr int64_t QuitDeadlineMicroseconds = 30'000'000;

Window* s_Window = nullptr;
volatile std::sig_atomic_t s_Interrupted = 0;

/// A frame may be waiting on a worker, and a worker may be in the middle of anything, so no thread is waited for
/// once the deadline has passed. Only what is safe in a signal handler happens here.
void OnExitDeadline(int) {
    _exit(s_Interrupted ? 128 + s_Interrupted : EXIT_FAILURE);
}

/// One timer of the process; zero disarms it. On Linux this is a plain system call, safe in a signal handler.
void SetExitDeadline(int64_t microseconds) {
    const itimerval deadline{.it_interval = {},
                             .it_value = {.tv_sec = static_cast<time_t>(microseconds / 1'000'000),
                                          .tv_usec = static_cast<suseconds_t>(microseconds % 1'000'000)}};
    setitimer(ITIMER_REAL, &deadline, nullptr);
}

void ArmExitDeadline(int64_t microseconds) {
    std::signal(SIGALRM, OnExitDeadline);
    SetExitDeadline(microseconds);
}

/// The first signal ends the program in good order, or by the deadline if a frame cannot get back to the loop; a second
/// one kills it.
void OnInterrupt(int signal) {
    s_Interrupted = signal;
    std::signal(signal, SIG_DFL);
    ArmExitDeadline(InterruptDeadlineMicroseconds);
}

void PresentWindow() {
    if (s_Window) s_Window->Present();
}

/// Time that nobody watches passes as fast as it can, but must not outrun a server or a plug-in: a wait on a server
/// ends on its answer, with the clocks standing still meanwhile, so that neither a busy machine nor a slow reply uses
/// up the time that the script or the protocol allows. Only a server that hangs past the ceiling is met by time-outs,
/// with frames then waiting for it as long as a real one would. A script that only waits may ask for longer frames,
/// which it gets while no transfer is in flight.
float PaceToTransfers(const Scenario& script) {
    Transfers::AwaitAnswers(AnswerCeiling);
    Transfers::WaitForActivity(16ms);
    WorkerQueue::WaitUntilIdle();
    // A download that is being checked on another thread is still on its way: game time waits for it too.
    const bool checking = BackgroundTask::AnyRunning();
    for (int waited = 0; waited < 16 && BackgroundTask::AnyRunning() && !Transfers::AnyInFlight(); ++waited)
        std::this_thread::sleep_for(1ms);
    const float asked = script.FrameSeconds();
    return asked > ScriptedFrameSeconds && !Transfers::AnyInFlight() && !checking ? asked : ScriptedFrameSeconds;
}

} // namespace

QUOR_FRAME_HOOK(Draw, PresentWindow);

namespace {
bool s_Scripted = false;
}

bool Host::IsScripted() {
    return s_Scripted;
}

Host::Host(HostOptions options) : m_Options(std::move(options)) {
    s_Scripted = m_Options.Script != nullptr;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    if (m_Options.Headless || m_Options.Script) {
        // Nobody would see a browser, so the game is told that the link did not open, and says so.
        RedirectOpenedUrls([](const std::string&) { Log::Info("[Host] A link was not opened in this unattended run"); },
                           false);
    }
    if (m_Options.Headless) return;

    s_Window = &m_Window.emplace(m_Options.Title);
    Time::FollowRealClock();
    AudioOutput::Open();
}

Host::~Host() {
    s_Scripted = false;
    SetExitDeadline(0);
    if (!m_Window) return;
    s_Window = nullptr;
    AudioOutput::Close();
}

int Host::Run(const std::function<void()>& loadFirstScene) {
    Scenario* script = m_Options.Script;
    // Its opening lines set the screen and declare the errors of start-up.
    if (script) script->Step();
    Application::Launch(loadFirstScene);

    m_LastFrame = m_NextFrame = Clock::now();
    while (!ShouldStop()) {
        RunFrame();
        if (script) script->Step();
    }
    // The frames have ended, so a signal's deadline for them has done its work: the orderly end that follows gets as
    // long as a quit's, however slow the machine, and only a worker that hangs meets it.
    ArmExitDeadline(QuitDeadlineMicroseconds);
    Application::NotifyQuit();

    if (const std::optional<std::string> failure = script ? script->Verdict() : std::nullopt) {
        fmt::print(stderr, "Scenario failed: {}\n", *failure);
        return EXIT_FAILURE;
    }
    return Application::ExitCode();
}

bool Host::ShouldStop() const {
    return s_Interrupted || Application::IsQuitRequested() || (m_Options.Script && m_Options.Script->IsOver());
}

void Host::RunFrame() {
    const float seconds =
        m_Options.Headless && m_Options.Script ? PaceToTransfers(*m_Options.Script) : PaceToRealTime();
    if (m_Window) m_Window->PollEvents();
    // As on a phone, a game in the background stands still.
    if (!m_Window || !m_Window->IsMinimized()) FrameLoop::Step(seconds);
}

float Host::PaceToRealTime() {
    const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : Screen::RefreshRate();
    std::this_thread::sleep_until(m_NextFrame);
    const Clock::time_point now = Clock::now();
    // A late frame is not made up for by a burst of early ones.
    m_NextFrame = std::max(m_NextFrame + Clock::duration(1s) / rate, now);
    return std::chrono::duration<float>(now - std::exchange(m_LastFrame, now)).count();
}

} // namespace engine
