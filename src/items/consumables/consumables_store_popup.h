#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "ui/menus/menu_kinds.h"

class ConsumableData;
class StoreItemData;
class StoreMenuStoreItemWidget;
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
    void OnPurchaseClicked(const Ref<StoreMenuStoreItemWidget>& widget);
    void OnSubMenuPurchase(const Ref<StorePurchaseResult>& result);
    Routine PurchaseAfterSubMenu(std::string contextUUID);
    void OnPurchaseSuccess(const Ref<StorePurchaseResult>& result);

    /// The store's own widget of the consumable's store item, with its price and purchase button.
    Ref<StoreMenuStoreItemWidget> m_StoreItemWidget;
    std::vector<Ref<UberButton>> m_CloseButtons;
    Delegate<void()> m_OnPurchased;
    Ref<StoreItemData> m_StoreItem;
    Ref<class StorePurchaseContext> m_PurchaseContext;
};
