#pragma once

#include <string>

#include "store/purchases/store_purchase.h"

class CurrencyData;
class GenericConfirmMenu;
class IResourceAnalyticsContext;
class ISaleCostProvider;
class InventoryTransaction;
class StoreItemData;
class StoreSubMenuData;

/// What every purchase button does: it buys an item that the account may and can pay for, and opens the sub-store
/// for the hard currency that it lacks otherwise. A purchase that went through plays the reward sequence.
class StoreMenuUtility {
public:
    using PurchaseCompleteDelegate = Delegate<void(const Ref<StorePurchaseResult>&)>;

    StoreMenuUtility() = delete;

    static void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const PurchaseCompleteDelegate& onSuccess);
    static void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                          const PurchaseCompleteDelegate& onSuccess, bool autoCloseSubMenu);
    /// What the shop's own buttons do: a purchase paid in gems asks the player first, and is bought on accepting.
    /// True when it asked.
    static bool HandleShopPurchaseButtonClick(const Ref<StoreItemData>& item);
    /// The gem spend that the shop is asking about, while its dialog is open; none otherwise.
    static Ref<GenericConfirmMenu> OpenSpendConfirmation();
    static void OnItemPurchaseComplete(const Ref<StorePurchaseResult>& result);
    static void OnSubMenuPurchaseSuccess(const Ref<StorePurchaseResult>&) {}
    /// The percentage that a sale takes off the reference price, cut towards zero.
    static int CalculateSaleDiscountPercent(const ISaleCostProvider* saleCostProvider, const StoreItemData* item);
    /// Tells the player that a paid purchase will reach the account once the server answers.
    static void ShowPurchasePending();

    // The store's menus, for the areas that reach the store through its seam.
    static void OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                     const Ref<IResourceAnalyticsContext>& analyticsContext,
                                     const PurchaseCompleteDelegate& onPurchase);
    /// Opens the sub-store that sells the currency, showing the pack that best covers `amount`.
    static void OpenCurrencySubStore(const std::string& currencyID, int32_t amount);
    /// The same for a currency of another table, such as an event's.
    static void OpenCurrencySubStore(const Ref<CurrencyData>& currency, int32_t amount);
    static bool IsSubMenuShown();
    static void CloseSubMenu();
    static void OpenStoreAt(const std::string& groupID);
    static void RefreshStoreMenuIfOnTop();

private:
    static void OpenSubStore(const Ref<StorePurchaseContext>& context, int32_t amount, bool autoCloseSubMenu);
    static void OpenOrReopenSubStore(const Ref<StoreSubMenuData>& data);
    static void ShowError(std::string_view titleKey, std::string_view messageKey);
};
