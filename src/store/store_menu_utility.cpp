/*
 * Runs a shop click from the button to the reward screen. A click may first ask the player to
 * confirm a gem spend; it then buys the item, or opens the sub-store when funds are short. The
 * store reports back to `OnItemPurchaseComplete`, which shows the rewards or an error. The success
 * callback waits in one static slot between click and completion, so it belongs to the latest
 * click only. The remaining functions open, close and refresh the store menus and work out sale
 * percentages.
 */
#include "store/store_menu_utility.h"

#include <cmath>

#include "account/account_inventory.h"
#include "core/build_config.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/enum.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "items/sets/item_set.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store.h"
#include "store/sales/store_sale_data.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_visuals.h"
#include "store/ui/store_menu.h"
#include "store/ui/store_sub_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

using Reason = StorePurchaseFailureReason;

namespace {

// A single slot, since the completion handler is a static function with no state of its own. Each
// click replaces what it held, also with an empty callback.
StoreMenuUtility::PurchaseCompleteDelegate& OnSuccess() {
    static StoreMenuUtility::PurchaseCompleteDelegate s_OnSuccess;
    return s_OnSuccess;
}

// The amount is in the platform's currency for a product, and a count of the first cost item
// otherwise. Without a store no product can be looked up, so the item's own cost set is used.
double CurrentPrice(const StoreItemData& item, const AccountStore* store) {
    if (std::string productID; store && store->TryGetIAPID(item, productID)) {
        // The editor gets a fixed price and does not ask the purchase manager.
        if (Core::BuildConfig::Current().IsEditor) return 99.99;
        double price = 0;
        const auto manager = Director::Get<Harnvik::IAPPurchaseManager>();
        if (manager && manager->TryGetProductCost(productID, price)) return price;
        Core::DebugUtil::DevException(
            Concat("[StoreMenuUtility] IAP ", productID, " unable to get the cost. This is not supported"));
        return 99.99;
    }
    Ref<IItemSet> set;
    const Ref<ItemDispenserData> dispenser = item.ItemDispenser();
    if (!dispenser || !dispenser->TryGetCostItemSet(set)) {
        Core::DebugUtil::DevException(
            Concat("[StoreMenuUtility] StoreItem ", item.ID(), " does not have cost. This is not supported"));
        return 99;
    }
    Inventory costs;
    set->GetItems(costs);
    Inventory::Entry first;
    // A cost set that exists but is empty means free, so it gives 0, while a missing set is
    // reported above.
    return costs.TryGetFirst(first) ? first.second : 0;
}

/// The question that the shop asked last.
Weak<ConfirmationData>& SpendConfirmation() {
    // Weak, so that the slot does not keep a closed question and its captured item alive. Once the
    // record is gone, `Lock` gives null.
    static Weak<ConfirmationData> s_Data;
    return s_Data;
}

/// The gems that buying the item takes; 0 for an item paid otherwise or not at all.
int32_t GemCost(const StoreItemData& item, const AccountStore& store) {
    Inventory costs;
    store.GetCosts(item, costs);
    return costs.Quantity(CurrencyData::HardID);
}

std::string LocalizedItemName(const StoreItemData& item) {
    if (const Ref<StoreItemVisData> vis = item.ExtraVis()) return vis->LocalizedName();
    // An item without visuals is named by its ID, so the question still says what is bought.
    return item.ID();
}

} // namespace

// Returns true when it opened the question, in which case nothing is bought yet, and false when
// the click went straight on to the purchase handler.
bool StoreMenuUtility::HandleShopPurchaseButtonClick(const Ref<StoreItemData>& item) {
    if (!item) throw engine::ArgumentNullException("item");
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store) throw engine::InvalidOperationException("StoreService does not exist");
    const int32_t gems = GemCost(*item, *store);
    // Only a spend that would go through is asked about: short of gems the button opens the sub-store at once.
    if (gems <= 0 || !store->IsItemPurchasable(*item) || !store->IsItemAffordable(*item) || !MenuManager::Exists()) {
        // This also takes items paid by product or by another currency, whose gem cost is 0, and
        // the case without a menu manager, where no question could be shown.
        HandlePurchaseButtonClick(item, nullptr);
        return false;
    }
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize("Menu_Shop_Spend_Title");
    data->LocalizedMessage = Format(LocUtil::Localize("Menu_Shop_Spend_Message"), LocalizedItemName(*item), gems);
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Shop_Spend_Accept");
    data->LocalizedRejectText = LocUtil::Localize("Menu_Shop_Spend_Reject");
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    data->ShowBackground = true;
    // The capture holds a reference to the item while the dialog waits. Accepting runs the full
    // handler, which checks again whether the item can be bought and afforded, as both may have
    // changed since the question was put.
    data->OnAcceptClicked = [item] { HandlePurchaseButtonClick(item, nullptr); };
    // `OpenSpendConfirmation` recognizes the dialog by this very record, so the same object must
    // go to both the slot and the menu.
    SpendConfirmation() = data;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
    return true;
}

// Gives the dialog only while the shop's latest question is on screen, and null in every other
// case, including when there is no menu manager.
Ref<GenericConfirmMenu> StoreMenuUtility::OpenSpendConfirmation() {
    const Ref<ConfirmationData> data = SpendConfirmation().Lock();
    Ref<GenericConfirmMenu> menu;
    if (!data || !MenuManager::Exists() || !MenuManager::Instance()->TryGetOpenMenu(menu)) return nullptr;
    // The dialog is shared by every question; it is this one's only while it shows this one's record.
    return menu->IsOpen() && menu->MenuData() == data ? menu : nullptr;
}

void StoreMenuUtility::HandlePurchaseButtonClick(const Ref<StoreItemData>& item,
                                                 const PurchaseCompleteDelegate& onSuccess) {
    // A fresh context has no sub-menu callback, so a shortage opens the plain sub-store, which
    // stays open after its sale.
    HandlePurchaseButtonClick(item, New<StorePurchaseContext>(), onSuccess, false);
}

// Affordability splits the cases that cannot be bought at once: an affordable item is only logged,
// and one that is not leads to the sub-store. A null item or context, or a missing store, throws
// before the callback slot is touched.
void StoreMenuUtility::HandlePurchaseButtonClick(const Ref<StoreItemData>& item,
                                                 const Ref<StorePurchaseContext>& context,
                                                 const PurchaseCompleteDelegate& onSuccess, bool autoCloseSubMenu) {
    if (!item) throw engine::ArgumentNullException("item");
    if (!context) throw engine::ArgumentNullException("context");
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store) throw engine::InvalidOperationException("StoreService does not exist");
    // Must come before `PurchaseItem`: if the purchase completed within that call, the handler
    // would otherwise run the callback of an earlier click.
    OnSuccess() = onSuccess;

    Inventory costs;
    store->GetCosts(*item, costs);
    const bool purchasable = store->IsItemPurchasable(*item);
    const bool affordable = store->IsItemAffordable(*item);
    if (purchasable && affordable) {
        store->PurchaseItem(item, context, &StoreMenuUtility::OnItemPurchaseComplete);
        return;
    }
    if (affordable) {
        Core::DebugUtil::Log(Concat("[StoreMenuUtility] Affordable but not purchaseable: ", item->ID()));
        return;
    }
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) throw engine::InvalidOperationException("AccountInventory does not exist");
    Inventory missing;
    inventory->GetMissingFunds(costs, missing);
    Inventory::Entry first;
    // The store has just called the item unaffordable, so an empty list means that the store and
    // the inventory disagree, and there is no amount to sell.
    if (!missing.TryGetFirst(first))
        throw engine::InvalidOperationException("No missing funds. This shouldn't be possible");
    // Only the count goes on, and `OpenSubStore` reads it as hard currency. If the first missing
    // entry counts 70, the sub-store opens for 70.
    OpenSubStore(context, first.second, autoCloseSubMenu);
}

void StoreMenuUtility::OpenSubStore(const Ref<StorePurchaseContext>& context, int32_t amount, bool autoCloseSubMenu) {
    const Ref<CurrencyData> hard = CurrencyData::Hard();
    // The context's callback decides the kind: when it is set, the sub-store runs as a one-click
    // exchange that reports to it.
    const auto data = context->OnSubMenuPurchase ? StoreSubMenuData::CreateOneClickExchange(
                                                       context->OnSubMenuPurchase, hard, amount, autoCloseSubMenu)
                                                 : StoreSubMenuData::CreateSubStore(hard, amount, autoCloseSubMenu);
    OpenOrReopenSubStore(data);
}

// A sub-store that is open or still closing is given the new record, so a second request changes
// what it shows instead of opening another. Needs the menu manager to exist.
void StoreMenuUtility::OpenOrReopenSubStore(const Ref<StoreSubMenuData>& data) {
    const auto menus = MenuManager::Instance();
    Ref<StoreSubMenu> subMenu;
    if (menus->IsMenuOpenOrClosing<StoreSubMenu>() && menus->TryGetMenu(subMenu)) {
        subMenu->ReopenMenu(data);
        return;
    }
    // A refusal is only logged; the caller gets no sign that the menu stayed shut.
    Ref<MenuOpenFail> fail;
    if (!menus->OpenMenu<StoreSubMenu>(data, fail) && fail)
        Core::DebugUtil::Log(Concat("[StoreMenuUtility] The sub-store did not open: ", fail->Reason()));
}

// On success both the transaction and the item must be set, as they are used untested. A
// default-made result also has the reason `None`, so it must not be sent here unfilled.
void StoreMenuUtility::OnItemPurchaseComplete(const Ref<StorePurchaseResult>& result) {
    switch (result->ErrorReason) {
        case Reason::None: {
            // Runs before any reward menu opens, so the callback sees the menus as they were when
            // the purchase completed.
            if (OnSuccess()) OnSuccess()(result);
            Inventory::Map deltas;
            // Only gains are shown: a transaction of -100 gems and +5 keys presents just the 5
            // keys.
            result->Transaction->GetPositiveDeltas(deltas);
            const Ref<ItemDispenserData> dispenser = result->Item->ItemDispenser();
            const auto data = RewardSequenceMenuData::CreateCurrencyOrFullScreen(
                deltas.values_container(), dispenser ? dispenser->RewardSequenceModelData() : nullptr, result->Item,
                nullptr, nullptr);
            Ref<RewardSequenceMenu> open;
            if (MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(open)) {
                // A purchase can complete while an earlier reveal is still up, for instance after
                // buying another from it, so that menu is reused.
                open->Reopen(data);
            } else if (Cast<ItemDispenserDataTable>(dispenser)) {
                // What a chest held is drawn at random, so it is revealed piece by piece rather than flown to
                // the top bar, and the reveal offers to buy another.
                RewardSequenceUtil::PlaySequenceMenu(data);
            } else {
                RewardSequenceUtil::SelectAndPlaySequenceMenu(data);
            }
            return;
        }
        case Reason::PurchaseInProgress:
        case Reason::NetworkError:
        // These end quietly: no dialog, no refresh and no success callback.
        case Reason::UserCancelled: return;
        case Reason::PlatformError:
            // The platform's own message goes to the log, while the player reads a fixed localized
            // text. Unlike the cases below, this one does not refresh the store.
            Core::DebugUtil::Error(Concat("Store purchase platform error: ", result->ErrorMessage.value_or("")));
            return ShowError("Menu_Shop_IAP_Error_Title", "Menu_Shop_IAP_Error_Message");
        case Reason::ItemNotAvailable:
        case Reason::CannotAfford:
        case Reason::Unknown:
            // The player is told, and the store asks the server again, since what it showed was out of date.
            Core::DebugUtil::Warning(Format("StorePurchase failed: {0}, {1}, {2}", EnumName(result->ErrorReason),
                                            result->ErrorMessage.value_or(""),
                                            result->Item ? result->Item->ID() : std::string()));
            ShowError("Menu_Shop_Error_Title", "Menu_Shop_Error_Message");
            if (const auto store = Director::Get<AccountStore>()) store->RefreshItems(false);
            return;
    }
}

// Without a menu manager nothing is shown. The dialog is the same menu that asks about gem spends,
// told apart by its record, and it has only an accept button.
void StoreMenuUtility::ShowError(std::string_view titleKey, std::string_view messageKey) {
    if (!MenuManager::Exists()) return;
    const auto menus = MenuManager::Instance();
    const auto data = New<ErrorConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize(titleKey);
    data->LocalizedMessage = LocUtil::Localize(messageKey);
    data->ShowAcceptButton = true;
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    menus->OpenMenu<GenericConfirmMenu>(data);
}

void StoreMenuUtility::ShowPurchasePending() {
    // Borrows the error dialog for its single button, though a pending purchase has not failed;
    // nothing is logged or refreshed.
    ShowError("Menu_Shop_IAP_Pending_Title", "Menu_Shop_IAP_Pending_Message");
}

// The saving in whole percent: a reference of 300 against a current price of 200 gives 33.33 and
// so 33. An item dearer than its reference gives a negative number, such as -50 for 100 against
// 150. A null argument is reported and gives 99.
int StoreMenuUtility::CalculateSaleDiscountPercent(const ISaleCostProvider* saleCostProvider,
                                                   const StoreItemData* item) {
    if (!saleCostProvider) {
        Core::DebugUtil::DevException("[StoreMenuUtility] SaleCostProvider or  is null");
        return 99;
    }
    if (!item) {
        Core::DebugUtil::DevException("[StoreMenuUtility] StoreItemData is null");
        return 99;
    }
    // Only the bare numbers are compared, never the cost keys, so both prices must be in the same
    // currency or count the same item.
    const double current = CurrentPrice(*item, Director::Get<AccountStore>().Get());
    const double reference = saleCostProvider->GetCostValue();
    const double percent = (reference - current) / reference * 100.0;
    // A reference of 0 makes the division infinite or not a number, and the result is then 0.
    // Truncation drops the fraction toward zero, so 19.9 shows as 19, and saturation keeps huge
    // values within an int.
    return std::isfinite(percent) ? engine::Saturate<int>(std::trunc(percent)) : 0;
}

void StoreMenuUtility::OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                            const Ref<IResourceAnalyticsContext>& analyticsContext,
                                            const PurchaseCompleteDelegate& onPurchase) {
    // This callback travels in the sub-store's record and leaves the slot of the shop click alone.
    // The sub-store closes by itself after the sale.
    OpenOrReopenSubStore(StoreSubMenuData::CreateOneClickExchange(onPurchase, CurrencyDB::Get(currencyID), amount, true,
                                                                  analyticsContext));
}

void StoreMenuUtility::OpenCurrencySubStore(const std::string& currencyID, int32_t amount) {
    OpenCurrencySubStore(CurrencyDB::Get(currencyID), amount);
}

void StoreMenuUtility::OpenCurrencySubStore(const Ref<CurrencyData>& currency, int32_t amount) {
    // Carries no callback, so nobody is told of the sale, but the sub-store still closes by
    // itself.
    OpenOrReopenSubStore(StoreSubMenuData::CreateSubStore(currency, amount, true));
}

// A sub-store that is still closing counts as shown.
bool StoreMenuUtility::IsSubMenuShown() {
    return MenuManager::Exists() && MenuManager::Instance()->IsMenuOpenOrClosing<StoreSubMenu>();
}

void StoreMenuUtility::CloseSubMenu() {
    // Asks for open only, so one that is already closing is not closed twice.
    if (MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen<StoreSubMenu>())
        MenuManager::Instance()->CloseMenu<StoreSubMenu>();
}

void StoreMenuUtility::OpenStoreAt(const std::string& groupID) {
    Ref<StoreGroupData> group;
    // The result is not tested: an ID that is not found still opens the store, just without a
    // group to go to. The menu manager must exist by now.
    StoreGroupDB::TryGet(groupID, group);
    Ref<MenuOpenFail> fail;
    if (!MenuManager::Instance()->OpenMenu<StoreMenu>(New<StoreMenuData>(group), fail) && fail)
        Core::DebugUtil::Log(Concat("[StoreMenuUtility] The store did not open at ", groupID, ": ", fail->Reason()));
}

void StoreMenuUtility::RefreshStoreMenuIfOnTop() {
    if (!MenuManager::Exists()) return;
    const auto menus = MenuManager::Instance();
    Ref<StoreMenu> store;
    // Only when on top, since opening the store again from beneath another menu would disturb what
    // the player is looking at. Passing its present record keeps the place that it was opened at.
    if (menus->IsMenuOnTopOfStack(TypeOf<StoreMenu>()) && menus->TryGetMenu(store))
        menus->OpenMenu<StoreMenu>(store->MenuData());
}
