#include "engine/host/host.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/scene/background_task.h"
#include "support/engine_test.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class HostTest : public EngineTest {
protected:
    /// Waits for the process to end by itself, and kills it if it has not after a generous while.
    static int AwaitEnd(pid_t process) {
        int status = 0;
        for (const auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            if (waitpid(process, &status, WNOHANG) == process)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(10ms);
        }
        kill(process, SIGKILL);
        waitpid(process, &status, 0);
        return -1;
    }
};

TEST_F(HostTest, ASignalEndsTheProgramWhileAFrameWaitsOnAWorkerThatNeverEnds) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t client = fork();
    if (client == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ends[0]);
        Host({.Headless = true}).Run([&] {
            // As a bundle's check that the first frame waits for, one that never ends.
            const Ref<BackgroundTask> check = BackgroundTask::Run([] {
                for (volatile uint64_t spin = 0;; spin = spin + 1) {
                }
            });
            const char ready = 1;
            if (write(ends[1], &ready, 1) != 1) _exit(EXIT_FAILURE);
            check->Join();
        });
        _exit(EXIT_SUCCESS);
    }
    close(ends[1]);
    char ready = 0;
    ASSERT_EQ(read(ends[0], &ready, 1), 1);
    close(ends[0]);

    kill(client, SIGTERM);
    EXPECT_EQ(AwaitEnd(client), 128 + SIGTERM);
}

} // namespace
