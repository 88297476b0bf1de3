#pragma once

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "items/inventory.h"
#include "ui/menus/menu_data.h"

namespace engine {
class Transform;
}

enum class RewardType { CurrencyOrFullScreen, FullscreenGrid, GearFusion };

/// What the screens that reveal rewards are opened with.
class SequenceMenuData : public IMenuData, public IMessageData, public IAccountPropertyContext {
public:
    /// The entries of known items with a count above 0.
    static ::Inventory FilterInput(std::span<const ::Inventory::Entry> items);

    ::RewardType RewardType;
    ::Inventory Inventory;
    Delegate<void()> OnComplete;
    /// Where revealed currencies fly; may be empty.
    Ref<engine::Transform> FlyToTarget;

protected:
    SequenceMenuData(::RewardType rewardType, std::span<const ::Inventory::Entry> items, Delegate<void()> onComplete,
                     Ref<engine::Transform> flyToTarget)
        : RewardType(rewardType),
          Inventory(FilterInput(items)),
          OnComplete(std::move(onComplete)),
          FlyToTarget(std::move(flyToTarget)) {}
};
