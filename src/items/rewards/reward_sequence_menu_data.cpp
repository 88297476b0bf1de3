/*
 * Builds the records that the full-screen reveal is opened with. Each factory picks a reward type,
 * hands its deltas to the base constructor, which drops unknown items and counts of 0 or less, and
 * then fills in the public fields that its kind of reveal uses. Fields that a factory doesn't set
 * stay null, so a reader of the record has to check them before use.
 */
#include "items/rewards/reward_sequence_menu_data.h"

#include "meta/gear/gear_instance.h"

namespace {

/// Opens up the protected constructor to the factories.
class Made final : public RewardSequenceMenuData {
public:
    // `deltas` is a view, and the base constructor copies what it keeps into the record's
    // inventory. The caller's entries therefore only have to live until the factory returns.
    Made(::RewardType rewardType, Pairs deltas, Delegate<void()> onComplete, Ref<engine::Transform> flyToTarget)
        : RewardSequenceMenuData(rewardType, deltas, std::move(onComplete), std::move(flyToTarget)) {}
};

} // namespace

Ref<RewardSequenceMenuData> RewardSequenceMenuData::CreateCurrencyOrFullScreen(Pairs deltas,
                                                                               Ref<IRewardSequenceModelData> model,
                                                                               Ref<IRewardSequenceContext> context,
                                                                               Delegate<void()> onComplete,
                                                                               Ref<engine::Transform> flyToTarget) {
    Ref<RewardSequenceMenuData> data =
        New<Made>(::RewardType::CurrencyOrFullScreen, deltas, std::move(onComplete), std::move(flyToTarget));
    data->RewardSequenceModelData = std::move(model);
    data->Context = std::move(context);
    return data;
}

Ref<RewardSequenceMenuData> RewardSequenceMenuData::CreateFullscreenGrid(Pairs deltas,
                                                                         Ref<IRewardSequenceModelData> model,
                                                                         Delegate<void()> onComplete) {
    // `RewardSequenceMenu::IsSkipSingleSequence` is true for this type alone. `Context` stays null
    // here.
    Ref<RewardSequenceMenuData> data = New<Made>(::RewardType::FullscreenGrid, deltas, std::move(onComplete), nullptr);
    data->RewardSequenceModelData = std::move(model);
    return data;
}

Ref<RewardSequenceMenuData> RewardSequenceMenuData::CreateFullscreenFusion(Pairs deltas, Ref<GearInstance> newGear,
                                                                           Ref<GearInstance> oldGear,
                                                                           Delegate<void()> onComplete) {
    // The two gear pieces travel beside the deltas because an inventory entry holds just an ID and
    // a count. No model data is set, so the record names no chest.
    Ref<RewardSequenceMenuData> data = New<Made>(::RewardType::GearFusion, deltas, std::move(onComplete), nullptr);
    data->NewGearData = std::move(newGear);
    data->OldGearData = std::move(oldGear);
    return data;
}

Ref<RewardSequenceMenuData> RewardSequenceMenuData::CreatePendingRewardData(Ref<IRewardSequenceModelData> model,
                                                                            Ref<IRewardSequenceContext> context,
                                                                            Ref<Core::TaskManager::Task> task,
                                                                            Delegate<void()> onComplete) {
    // The inventory starts out empty because the rewards aren't known yet. The reward type is the
    // same as in `CreateCurrencyOrFullScreen`, so `ServerTask` is what marks the record as
    // pending.
    Ref<RewardSequenceMenuData> data =
        New<Made>(::RewardType::CurrencyOrFullScreen, Pairs{}, std::move(onComplete), nullptr);
    data->RewardSequenceModelData = std::move(model);
    data->Context = std::move(context);
    data->ServerTask = std::move(task);
    return data;
}
