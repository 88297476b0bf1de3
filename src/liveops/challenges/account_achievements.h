#pragma once

#include <optional>

#include "account/account_substate.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "liveops/challenges/challenge_progress.h"

class AchievementChallengeController;
struct AchievementStateServer;

/// The achievements substate's record: only the counts that the server has not confirmed, so that a kill loses none.
class AccountAchievementsState : public DiskDirectorData {
    QUOR_TYPE(AccountAchievementsState);

public:
    ChallengeProgressRecord progress;
};

/// The account's achievements, from the server's state, which comes with the login and at every load of the hub.
/// Nothing is fetched or applied while the tasks and achievements feature is locked.
class AccountAchievements : public QuorAccountSubstate<AccountAchievementsState>, public ILoadingDirector {
public:
    static constexpr const char* TITLELOC = "TXT_TaskTitle_Achievements";

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }
    void OnCreate() override;
    void OnDestroy() override;

    const Ref<AchievementChallengeController>& ChallengeController() const { return m_Controller; }
    bool UpdateInProgress() const;

    void StartLoading(GameState gameState, const Ref<Object>& context) override;
    bool IsLoadingDone() override { return !UpdateInProgress(); }
    void UpdateState(const Ref<AchievementStateServer>& state);
    void TryUpdateAchievementState();
    void _CheatResetAchievementsRequest();
    /// The pending deltas or batches changed: they are stored with the record.
    void OnProgressRecordChanged() { Dirty(); }

private:
    void OnInitializeFromDisk(bool) override {}
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnUpdateFromServer(const LoginResponse& login) override;
    void OnPreWriteToDisk() override;
    Routine UpdateRoutine();

    Ref<AchievementChallengeController> m_Controller;
    Ref<AchievementStateServer> m_PendingLoginState;
    Ref<Core::TaskManager::Task> m_UpdateTask;
};
