/*
 * Tests routines run as tasks: starting, stopping, resuming, failing, completing and waiting on
 * one another or on a background thread. Most routines write to a shared trace, one letter per
 * frame, so its text shows how far each has come and when callbacks ran. Start runs a routine up
 * to its first wait at once, and Step carries it on from there.
 */
#include "core/tasks/task_manager.h"

#include "core/tasks/wait_for_task.h"
#include "engine/base/exception.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace {

using Core::TaskManager;
using testing::ElementsAre;
using testing::HasSubstr;

using TaskManagerTest = EngineTest;

std::string s_Trace;

Routine Spell(std::string word) {
    for (const char letter : word) {
        if (letter == '!') throw engine::IOException("misspelt");
        s_Trace += letter;
        // The wait also follows the last letter, so "ab" writes a on Start, b on the first step,
        // and completes on the second.
        co_await NextFrame();
    }
}

Ref<TaskManager::Task> Create(std::string word, std::string_view category = TaskManager::DEFAULT_CATEGORY) {
    return TaskManager::Instance()->CreateTask(category, Spell(std::move(word)));
}

TEST_F(TaskManagerTest, ATaskOutlastsItsSceneAndReportsInOrder) {
    const auto task = Create("ab");
    task->Completed += [] { s_Trace += "-event"; };
    task->Start([] { s_Trace += "-callback"; });
    // The task is already running, so this call neither restarts it nor adds its callback.
    task->Start([] { s_Trace += "-dropped"; });
    EXPECT_EQ(s_Trace, "a");

    engine::Scene::UnloadAll();
    Step(2);
    EXPECT_TRUE(task->Complete());
    EXPECT_EQ(s_Trace, "ab-event-callback");

    task->Stop();
    // Starting a finished task spells nothing again but raises the event and the new callback; the
    // earlier callback is not kept.
    task->Start([] { s_Trace += "-again"; });
    EXPECT_EQ(s_Trace, "ab-event-callback-event-again");
}

TEST_F(TaskManagerTest, AStoppedTaskGoesOnWhereItWas) {
    const auto letters = Create("abc", "letters")->Start();
    const auto digits = Create("123")->Start();
    TaskManager::Instance()->StopTasks("letters");
    Step();
    EXPECT_EQ(s_Trace, "a12");

    letters->Start();
    // Stops digits after "12" but does not reach letters, which resumes after a and writes b and
    // c.
    TaskManager::Instance()->StopAllTasks();
    Step(3);
    EXPECT_EQ(s_Trace, "a12bc") << "the restarted task has left its category";
    EXPECT_TRUE(letters->Complete());
    EXPECT_FALSE(digits->Complete());
}

TEST_F(TaskManagerTest, AFailedTaskNeverCompletes) {
    // The throw comes on the second frame. It goes to the error log, and the callback, which would
    // fail the test, must not run.
    const auto task = Create("a!")->Start([] { ADD_FAILURE(); });
    Step(3);
    EXPECT_FALSE(task->Complete());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("misspelt")));
}

TEST_F(TaskManagerTest, WaitsForAListThatGrows) {
    // A list of two empty references has nothing to wait for, so the waiter completes within
    // Start.
    EXPECT_TRUE(
        TaskManager::Instance()->CreateTask(TaskManager::WaitForTasks(TaskManager::Tasks(2)))->Start()->Complete());

    // The list is shared with the waiter rather than copied, so the task pushed after the wait
    // began is waited for too.
    const auto tasks = std::make_shared<TaskManager::Tasks>(1, Create("a")->Start());
    const auto waiter = TaskManager::Instance()->CreateTask(TaskManager::WaitForTasks(tasks))->Start();
    tasks->push_back(Create("123")->Start());
    ASSERT_TRUE(StepUntil([&] { return waiter->Complete(); }));
    EXPECT_EQ(s_Trace, "a123");
}

TEST_F(TaskManagerTest, ACompletedTaskDoesNotKeepItsOwner) {
    struct Loader : virtual Object {
        Routine Load(int frames) {
            while (frames-- > 0) co_await NextFrame();
        }
        void OnLoaded() { s_Trace += "loaded"; }
        Ref<TaskManager::Task> Task;
    };
    Ref<Loader> loader = New<Loader>();
    // Loader holds the task and the task's callback holds the loader. Completion must release the
    // callback, or this cycle would keep both alive.
    loader->Task = TaskManager::Instance()->CreateTask(loader->Load(1))->Start(Bind(loader, &Loader::OnLoaded));
    Core::TaskRunner<int>::Run(Bind(loader, &Loader::Load), 2, Bind(loader, &Loader::OnLoaded));
    // Drops the test's own reference while both loads are pending. They must keep the loader alive
    // until each has called OnLoaded, and let go afterwards.
    const Weak<Loader> watched = std::exchange(loader, nullptr);
    Step(2);
    EXPECT_EQ(s_Trace, "loadedloaded");
    EXPECT_FALSE(watched);
}

// Taking the wait by value keeps it in the coroutine's frame, so it outlives the caller's
// temporary.
Routine AppendResult(WaitForTaskT<std::string> wait) {
    co_await wait;
    s_Trace += wait.Result();
}

TEST_F(TaskManagerTest, WaitsForWorkOnAnotherThread) {
    const auto result = std::make_shared<std::string>();
    const auto work = New<engine::BackgroundTask>([result] { *result = "answer"; });
    TaskManager::Instance()->CreateTask(AppendResult({work, result}))->Start();
    // Joining first ensures the string is written before the step that resumes the routine and
    // reads it.
    work->Join();
    Step();
    EXPECT_EQ(s_Trace, "answer");

    const auto cancelled = New<engine::BackgroundTask>([] {});
    cancelled->Cancel();
    // The shared string still holds "answer", yet Result throws because the work was cancelled.
    EXPECT_THROW(WaitForTaskT<std::string>(cancelled, result).Result(), engine::InvalidOperationException);
}

} // namespace
