#pragma once

#include <string>
#include <vector>

#include "account/account_message.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/tasks/task_commands.h"
#include "liveops/tasks/task_controller.h"

class BattleContext;

namespace engine {
class Transform;
}

class TaskChallengeData;
struct TaskComponentChallengeClaimResponse;
struct TaskChallengesServerState;

/// One challenge that a task offers: the progress that the server confirmed, never above the target, and whether it
/// was claimed. Its breadcrumb, under the challenge's ID, is Available while it can be claimed.
class TaskChallengeInfo final : public IChallengeInfo {
public:
    TaskChallengeInfo(const Ref<TaskChallengeData>& row, const TaskController& task);

    /// None once the task no longer offers it.
    const Ref<TaskChallengeData>& Data() const { return m_Data; }
    std::string ID() const override { return m_ID; }
    int Target() const override { return m_Target; }
    int Progress() const override { return m_Progress; }
    bool Claimed() const override { return m_Claimed; }
    std::string FeatureId() const override { return m_FeatureId; }
    bool IsInProgress() const { return !m_Claimed && m_Progress < m_Target; }
    ChallengeKey& Key() { return m_Key; }

    /// Takes the challenge's entries of the maps; without a claimed map the claimed state stays.
    void Set(const ChallengeCounts& progress, const OrderedMap<std::string, bool>* claimed);
    void SetClaimed();
    void UpdateBreadcrumb() const;
    void OnDestroy() { m_Data = nullptr; }

private:
    Ref<TaskChallengeData> m_Data;
    std::string m_ID;
    int m_Target = 0;
    int m_Progress = 0;
    bool m_Claimed = false;
    std::string m_FeatureId;
    ChallengeKey m_Key;
};

/// A task's challenges: the offer of the server, the progress counted on the device through the shared scheme (keyed by
/// challenge ID, counted only while the task is Active), and the claims.
class TaskComponentChallenges : public TaskComponentBase, public IChallengeProgressOwner {
public:
    explicit TaskComponentChallenges(const Ref<TaskController>& task);

    const ChallengeDeltas& DirtyChallengeDeltas() const { return m_Progress->DirtyChallengeDeltas(); }
    bool HasDirtyChallengeProgress() const { return m_Progress->HasDirtyChallengeProgress(); }
    bool CanProgressChallenges() const;
    ChallengeProgress& Progress() const { return *m_Progress; }

    bool TryGetChallengeInfo(std::string_view id, Ref<TaskChallengeInfo>& info) const;
    /// In the order of the offer.
    std::vector<Ref<TaskChallengeInfo>> GetAllChallenges() const;
    std::vector<Ref<TaskChallengeInfo>> GetNonClaimedChallenges() const;
    std::vector<Ref<TaskChallengeInfo>> GetInProgressChallenges() const;

    bool TryModifyChallengeProgress(const std::string& id, int32_t delta);
    bool TrySetChallengeProgress(const std::string& id, int32_t value);

    /// The widget offers the claim only for a claimable challenge; the server refuses any other.
    void ChallengeClaimRequest(const Ref<TaskChallengeData>& row, const Ref<engine::Transform>& flyToStart,
                               const Ref<engine::Transform>& flyToTarget);
    void ChallengeClaimRequest(const std::string& challengeID);
    void ChallengeProgressUpdateRequest() { m_Progress->ChallengeProgressUpdateRequest(); }

    void UpdateFromServer(const TaskStateServer& state) override;
    void OnDestroy() override;
    const char* ComponentName() const override { return "TaskComponentChallenges"; }

    // The shared scheme's owner.
    Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const override;
    void SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) override;
    void RouteProgressChanged(const ChallengeDeltas& deltas) override;
    void WriteProgressLog(std::string_view context) const override;
    void OnProgressRecordChanged() override;

private:
    void TakeOffer(const ChallengeCounts& progress, const OrderedMap<std::string, bool>* claimed);
    void ProgressOnStart();
    void OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update);
    /// Lays out `m_Index` and `m_Slots` for the challenges of `m_ChallengeInfo`.
    void LayOutIndex();
    /// A resumed run takes off what its unbanked room counted, which it plays again.
    void OnBattleStart(const Ref<BattleContext>& context);
    bool OnUpdateReply(const std::string& batch, const Ref<TaskChallengesServerState>& state);
    bool OnClaimReply(const std::string& challengeID, const Ref<TaskComponentChallengeClaimResponse>& response);

    OrderedMap<std::string, Ref<TaskChallengeInfo>> m_ChallengeInfo;
    /// The challenges of `m_ChallengeInfo` by property, each naming its slot of `m_Slots`, which holds the records in
    /// the same order. Laid out again when the offer changes, or the tables were loaded again.
    ChallengeIndex m_Index;
    std::vector<TaskChallengeInfo*> m_Slots;
    Ref<ChallengeProgress> m_Progress;
    Ref<engine::Transform> m_FlyToStart;
    Ref<engine::Transform> m_FlyToTarget;
};
