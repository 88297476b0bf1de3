/*
 * Brings the account's achievements in line with the server and marks the achievement menu with a
 * breadcrumb. State arrives with a login, from a request sent on entering the main menu, or from
 * the reset cheat, and each way ends in `UpdateState`, which feeds the controller. The controller
 * holds the live progress; `m_State` gets a copy of it just before a write to disk and hands it
 * back at the next update.
 */
#include "liveops/challenges/account_achievements.h"

#include "account/server/login_response.h"
#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_commands.h"

QUOR_REGISTER(AccountAchievementsState) {
    QUOR_FIELDS(progress);
}

QUOR_REGISTER(AccountAchievements) {}

namespace {

constexpr const char* LogContext = "[Achievements]";

} // namespace

void AccountAchievements::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Controller = New<AchievementChallengeController>();
}

void AccountAchievements::OnDestroy() {
    // The request is stopped before the controller is destroyed, because its routine ends in
    // `UpdateState`, which uses the controller.
    if (m_UpdateTask) m_UpdateTask->Stop();
    m_UpdateTask = nullptr;
    m_Controller->Destroy();
    QuorAccountSubstate::OnDestroy();
}

void AccountAchievements::OnInitializeFromServer(const LoginResponse& login) {
    // Only kept here; `StartLoading` applies it once the game is running.
    m_PendingLoginState = login.achievement;
}

void AccountAchievements::OnUpdateFromServer(const LoginResponse& login) {
    if (GameStateManager::IsInGame()) UpdateState(login.achievement);
}

void AccountAchievements::StartLoading(GameState gameState, const Ref<Object>&) {
    if (m_PendingLoginState) {
        // `std::exchange` empties the member before the update runs, so a login state is applied
        // once. While one is waiting, no request is sent, even for the main menu.
        if (GameStateManager::IsInGame()) UpdateState(std::exchange(m_PendingLoginState, nullptr));
        return;
    }
    if (gameState == GameState::MainMenu) TryUpdateAchievementState();
}

bool AccountAchievements::UpdateInProgress() const {
    // A finished task stays in the member but does not block the next request.
    return m_UpdateTask && !m_UpdateTask->Complete();
}

void AccountAchievements::TryUpdateAchievementState() {
    if (UpdateInProgress()) return Log(LogContext, "TryUpdateAchievementState: Already in progress");
    if (!AccountTasks::IsFeatureUnlocked())
        return Log(LogContext, "TryUpdateAchievementState: Achievement feature is not unlocked");
    Log(LogContext, "TryUpdateAchievementState: Updating");
    m_UpdateTask = Core::TaskManager::Instance()->CreateTask(UpdateRoutine());
    m_UpdateTask->Start();
}

Routine AccountAchievements::UpdateRoutine() {
    // Held in the coroutine's frame, so the object stays alive while the request is awaited.
    const Ref<AccountAchievements> self = this;
    const auto request = New<QuorRPC::Command::UpdateAchievementsState>()->RequestResponse<AchievementStateServer>();
    if (!request) co_return;
    co_await request;
    // A failed or empty answer leaves the current state untouched.
    if (request->IsSuccess() && request->Response()) self->UpdateState(request->Response());
}

void AccountAchievements::UpdateState(const Ref<AchievementStateServer>& state) {
    // Checked here too, since the login paths and the cheat come in without the check in
    // `TryUpdateAchievementState`.
    if (!AccountTasks::IsFeatureUnlocked())
        return Log(LogContext, "Recieved server update, but achievements are locked");
    if (!state) return Log(LogContext, "Recieved server update, no achievements");
    Log(LogContext, Format("Update state {0} ({1})", Chrono::UtcNow().ToString(), Chrono::UtcNowTimestamp()));
    // The counts that the device kept go out again under their batch IDs.
    m_Controller->UpdateFromServer(*state, &m_State->progress);
    // The tag's text serves as the ID as well. Only the first update creates the breadcrumb as
    // new; later ones get the stored one back, so a "New" that was cleared stays cleared.
    Breadcrumb::GetOrCreate(BreadcrumbUtility::AchievementMenuTag, true, false,
                            {std::string(BreadcrumbUtility::AchievementMenuTag)});
}

void AccountAchievements::OnPreWriteToDisk() {
    // Until the controller is initialized, the progress already in `m_State` is kept, so an early
    // write does not replace it.
    if (m_Controller->IsInitialized()) m_State->progress = m_Controller->Progress().Save();
}

void AccountAchievements::_CheatResetAchievementsRequest() {
    New<QuorRPC::DevCommand::ResetAchievementRequest>()->RequestResponse<AchievementStateServer>(
        Bind(this, [this](const Ref<AchievementStateServer>& state) {
            // An empty answer is fine here: `UpdateState` logs it and returns.
            UpdateState(state);
            return true;
        }));
}
