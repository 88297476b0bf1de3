#pragma once

#include "account/account_message.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/tasks/task_controller.h"

class CurrencyData;
class InventoryTransaction;

/// A task's milestone track. Its points are the count of the task's points currency and its claimed count that of the
/// set's used key, so it keeps no state of its own; a claim uses the reward's generated dispenser on the server.
class TaskComponentMilestones : public TaskComponentBase, public IMilestoneController, public IMilestonePointProvider {
public:
    explicit TaskComponentMilestones(const Ref<TaskController>& task);

    int32_t GetPointsAmount() const override;
    std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const override;
    bool HasMilestoneBeenClaimed(const IMilestoneRewardData& reward) const override;
    bool CanMilestoneRewardBeClaimed(const IMilestoneRewardData& reward, int32_t pointOffset = 0) const override;
    Ref<IMilestoneRewardData> GetNextClaimableReward(int32_t& index) const override;
    /// The first row whose threshold is above the points.
    Ref<IMilestoneRewardData> GetNextTargetReward() const override;
    int32_t GetHighestPointReward(Ref<IMilestoneRewardData>& reward) const override;
    void ClaimMilestoneReward(const Ref<MilestoneListItem>& listItem) override;
    /// The claim of a list item's row, at its index in the track.
    void ClaimMilestoneReward(const Ref<IMilestoneRewardData>& reward, int32_t analyticsIndex);

    MilestonePoint Provide() const override;
    Ref<CurrencyData> GetCurrencyData() const;

    void UpdateFromServer(const TaskStateServer&) override {}
    /// Moves the task's points to `points` by a cheat transaction of the difference, on the device and the server.
    void DebugSetMilestonePoints(int32_t points);
    void OnDestroy() override;
    const char* ComponentName() const override { return "TaskComponentMilestones"; }

    Event<> OnPointsUpdated;

private:
    int32_t ClaimedCount() const;
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
};
