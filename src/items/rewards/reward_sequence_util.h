#pragma once

#include "core/messaging/messaging.h"
#include "items/rewards/sequence_menu_data.h"

namespace engine {
class Transform;
}

class CurrencySequenceMenuData;

/// The one way for a feature to show the items that it granted outside a battle: it picks the currency fly-in when
/// every item can fly to the HUD, and the full-screen reveal otherwise.
class RewardSequenceUtil {
public:
    RewardSequenceUtil() = delete;

    /// Currencies start their flight from `startPosition` when it is given.
    static void SelectAndPlaySequenceMenu(const Ref<SequenceMenuData>& data,
                                          const Ref<engine::Transform>& startPosition = nullptr);
    /// Throws for missing rewards. Without a fly-to target every item must be a currency that the HUD shows.
    static bool TryConstructCurrencySequence(::RewardType rewardType, const ::Inventory* rewards,
                                             Delegate<void()> onComplete, Ref<CurrencySequenceMenuData>& data,
                                             Ref<engine::Transform> flyToTarget = nullptr);
    /// Opens the menu of the record's kind and tells `RewardSequenceMessage`; throws for any other record.
    static void PlaySequenceMenu(const Ref<SequenceMenuData>& data);
    static void RequestStartPosition(const Ref<engine::Transform>& transform);
    static void ClearStartPosition();
};

struct RewardSequenceMessage : Messaging<RewardSequenceMessage> {
    /// The record is the `SequenceMenuData` that the sequence was opened with.
    enum class Type { RewardSequenceOpened };
};
