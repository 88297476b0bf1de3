#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class ConsumableData;
class CostButton;
class StoreItemData;
class UberButton;
struct StorePurchaseResult;

/// What the consumables popup hands its store popup.
class ConsumablesStorePopupData : public IMenuData {
public:
    ConsumablesStorePopupData(Ref<ConsumableData> consumable, std::string analyticsContextUUID,
                              Delegate<void()> onPurchased)
        : Consumable(std::move(consumable)),
          AnalyticsContextUUID(std::move(analyticsContextUUID)),
          OnPurchased(std::move(onPurchased)) {}

    Ref<ConsumableData> Consumable;
    std::string AnalyticsContextUUID;
    Delegate<void()> OnPurchased;
};

/// Sells more of one consumable from the consumables popup. Short of hard currency, the store's sub-menu sells that
/// first, and the purchase then goes on by itself. It stays open after a purchase until the player closes it.
class ConsumablesStorePopup : public PopupMenuT<ConsumablesStorePopupData> {
    QUOR_TYPE(ConsumablesStorePopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }

private:
    void Awake() override;
    void OnOpen(const Ref<ConsumablesStorePopupData>& data) override;
    void OnPurchaseClicked();
    void OnSubMenuPurchase(const Ref<StorePurchaseResult>& result);
    Routine PurchaseAfterSubMenu(std::string contextUUID);
    void OnPurchaseSuccess(const Ref<StorePurchaseResult>& result);

    // TODO(store): m_StoreItemWidget, the store's item widget with its price and purchase button; until then the
    // popup shows the consumable and its own purchase button with the price of the store item's dispenser.
    Ref<engine::Image> m_ItemIcon;
    Ref<engine::Text> m_ItemName;
    Ref<CostButton> m_PurchaseButton;
    std::vector<Ref<UberButton>> m_CloseButtons;
    Delegate<void()> m_OnPurchased;
    Ref<StoreItemData> m_StoreItem;
    Ref<class StorePurchaseContext> m_PurchaseContext;
};
