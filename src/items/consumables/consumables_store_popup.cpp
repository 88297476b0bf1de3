/*
 * Looks up the store item behind a consumable, shows it in the store's own widget and runs its
 * purchase. Opening resolves the item, and a press on the widget then starts a purchase whose
 * context carries a fresh ID and a callback for a purchase made in the sub-menu. That callback
 * starts a routine that waits until the store is idle and the currency sequence has closed, then
 * buys the item under a second context. Both attempts share one success handler, which tells
 * whoever opened the popup.
 */
#include "items/consumables/consumables_store_popup.h"

#include "core/tasks/task_manager.h"
#include "engine/base/exception.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "items/consumables/consumable_data.h"
#include "items/rewards/currency_sequence_menu.h"
#include "store/purchases/store_service.h"
#include "store/ui/store_item_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(ConsumablesStorePopup) {
    QUOR_FIELDS(m_StoreItemWidget, m_CloseButtons);
}

void ConsumablesStorePopup::Awake() {
    PopupMenuT::Awake();
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &ConsumablesStorePopup::CloseMenu));
    }
}

void ConsumablesStorePopup::OnOpen(const Ref<ConsumablesStorePopupData>& data) {
    m_OnPurchased = data->OnPurchased;
    const Ref<StoreService> store = StoreService::Instance();
    m_StoreItem = nullptr;
    // An absent store service and an unknown ID end in the same exception, so the widget is not
    // set up without a lookup that succeeded.
    if (!store || !store->TryGetStoreItem(data->Consumable->StoreItemID(), m_StoreItem))
        throw engine::KeyNotFoundException("StoreItem '" + data->Consumable->StoreItemID() +
                                           "' does not exist in StoreItemData");
    m_StoreItemWidget->Setup(m_StoreItem, nullptr, Bind(this, &ConsumablesStorePopup::OnPurchaseClicked), nullptr);
}

void ConsumablesStorePopup::OnPurchaseClicked(const Ref<StoreMenuStoreItemWidget>& widget) {
    m_StoreItem = widget->Data();
    // Kept in a field because OnSubMenuPurchase later reads the transaction ID from it.
    m_PurchaseContext = New<StorePurchaseContext>(engine::Guid::NewGuid().ToString(),
                                                  Bind(this, &ConsumablesStorePopup::OnSubMenuPurchase));
    m_PurchaseContext->ContextUUID = MenuData()->AnalyticsContextUUID;
    StoreService::Instance()->HandlePurchaseButtonClick(m_StoreItem, m_PurchaseContext,
                                                        Bind(this, &ConsumablesStorePopup::OnPurchaseSuccess), true);
}

void ConsumablesStorePopup::OnSubMenuPurchase(const Ref<StorePurchaseResult>&) {
    // The second purchase is reported as following the first.
    Core::TaskManager::Instance()->CreateTask(PurchaseAfterSubMenu(m_PurchaseContext->OverrideTransactionID))->Start();
}

// Takes the string by value: the coroutine outlives the call that starts it, so a reference could
// dangle across the waits.
Routine ConsumablesStorePopup::PurchaseAfterSubMenu(std::string contextUUID) {
    const Ref<StoreService> store = StoreService::Instance();
    co_await WaitWhile([store] { return store->IsPurchaseInProgress(); });
    // The currency that the sub-menu sold flies in first.
    co_await WaitWhile([] { return MenuManager::Instance()->IsMenuOpenOrClosing<CurrencySequenceMenu>(); });
    // Built without a sub-menu callback, so this attempt does not lead back into
    // OnSubMenuPurchase.
    const auto context = New<StorePurchaseContext>();
    context->ContextUUID = std::move(contextUUID);
    store->HandlePurchaseButtonClick(m_StoreItem, context, Bind(this, &ConsumablesStorePopup::OnPurchaseSuccess), true);
}

void ConsumablesStorePopup::OnPurchaseSuccess(const Ref<StorePurchaseResult>&) {
    if (m_OnPurchased) m_OnPurchased();
}
