#include "support/forked_client.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/login/account_setup_sub_transition.h"
#include "app/login/login_sub_transition.h"
#include "core/tasks/task_manager.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace test {

pid_t ForkClient(const std::filesystem::path& folder, std::chrono::system_clock::time_point launchTime,
                 const std::function<void()>& play) {
    if (const pid_t process = fork(); process != 0) return process;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    freopen((folder / "log").c_str(), "a", stderr);
    setvbuf(stderr, nullptr, _IONBF, 0);
    try {
        engine::Time::SetUtcNow(launchTime);
        play();
        _exit(EXIT_SUCCESS);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        _exit(EXIT_FAILURE);
    }
}

int AwaitClient(pid_t client, const std::function<void()>& onStop) {
    int status = 0;
    while (waitpid(client, &status, WUNTRACED) == client && WIFSTOPPED(status)) {
        if (onStop) onStop();
        kill(client, SIGCONT);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void LogInAsTheLoginStateDoes(const Await& await) {
    const auto state = New<SuperLoginStateTransition>(GameState::Login);
    for (const Ref<SuperLoginStateTransition::SubTransition>& phase :
         {Ref<SuperLoginStateTransition::SubTransition>(New<LoginSubTransition>(*state)),
          Ref<SuperLoginStateTransition::SubTransition>(New<AccountSetupSubTransition>(*state))}) {
        const auto context = New<SuperLoginStateTransition::Context>(false);
        const auto task = Core::TaskManager::Instance()->CreateTask(phase->Load(context));
        task->Start();
        await([&] { return task->Complete(); });
    }
}

} // namespace test
