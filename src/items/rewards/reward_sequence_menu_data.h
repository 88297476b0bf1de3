#pragma once

#include "core/tasks/task_manager.h"
#include "ui/sequences/sequence_menu_data.h"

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
    // TODO(meta/gear): CreateFullscreenFusion(deltas, newGear, oldGear, onComplete) with the `NewGearData` and
    // `OldGearData` members, once gear pieces exist.
    static Ref<RewardSequenceMenuData> CreatePendingRewardData(Ref<IRewardSequenceModelData> model,
                                                               Ref<IRewardSequenceContext> context,
                                                               Ref<Core::TaskManager::Task> task,
                                                               Delegate<void()> onComplete);

    ::RewardType IndexForType() const { return RewardType; }

    Ref<IRewardSequenceModelData> RewardSequenceModelData;
    Ref<IRewardSequenceContext> Context;
    Ref<Core::TaskManager::Task> ServerTask;

protected:
    RewardSequenceMenuData(::RewardType rewardType, Pairs deltas, Delegate<void()> onComplete,
                           Ref<engine::Transform> flyToTarget)
        : SequenceMenuData(rewardType, deltas, std::move(onComplete), std::move(flyToTarget)) {}
};
