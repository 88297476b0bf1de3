#pragma once

#include "core/tasks/task_manager.h"
#include "items/rewards/sequence_menu_data.h"

class GearInstance;

/// Where a sequence's rewards came from, such as a purchased store item.
class IRewardSequenceContext : public virtual Object {};

/// The chest that a sequence presents, and the tags that challenges test it by.
class IRewardSequenceModelData : public virtual Object {
public:
    virtual std::string ModelAsset() const = 0;
    virtual std::string StageAsset() const = 0;
    virtual bool HasTag(std::string_view tag) const = 0;
};

/// The record of the full-screen reveal. A sequence with a server task shows its rewards once the task's owner
/// reopens the menu with them.
class RewardSequenceMenuData : public SequenceMenuData {
public:
    using Pairs = std::span<const ::Inventory::Entry>;

    static Ref<RewardSequenceMenuData> CreateCurrencyOrFullScreen(Pairs deltas, Ref<IRewardSequenceModelData> model,
                                                                  Ref<IRewardSequenceContext> context,
                                                                  Delegate<void()> onComplete,
                                                                  Ref<engine::Transform> flyToTarget);
    static Ref<RewardSequenceMenuData> CreateFullscreenGrid(Pairs deltas, Ref<IRewardSequenceModelData> model,
                                                            Delegate<void()> onComplete);
    /// The fused piece is revealed alone with the anvil; the other deltas, such as refunded materials, are summed up.
    static Ref<RewardSequenceMenuData> CreateFullscreenFusion(Pairs deltas, Ref<GearInstance> newGear,
                                                              Ref<GearInstance> oldGear, Delegate<void()> onComplete);
    static Ref<RewardSequenceMenuData> CreatePendingRewardData(Ref<IRewardSequenceModelData> model,
                                                               Ref<IRewardSequenceContext> context,
                                                               Ref<Core::TaskManager::Task> task,
                                                               Delegate<void()> onComplete);

    ::RewardType IndexForType() const { return RewardType; }

    /// A fusion's result, and its base piece as it was before.
    Ref<GearInstance> NewGearData;
    Ref<GearInstance> OldGearData;
    Ref<IRewardSequenceModelData> RewardSequenceModelData;
    Ref<IRewardSequenceContext> Context;
    Ref<Core::TaskManager::Task> ServerTask;

protected:
    RewardSequenceMenuData(::RewardType rewardType, Pairs deltas, Delegate<void()> onComplete,
                           Ref<engine::Transform> flyToTarget)
        : SequenceMenuData(rewardType, deltas, std::move(onComplete), std::move(flyToTarget)) {}
};
