/*
 * Handles a press of the store button and reports its breadcrumb state. A press goes to the base
 * class unless missing store records are what keeps the menu shut; then it starts a refresh whose
 * callback opens the menu. The press clears m_Retried and the first successful callback sets it.
 */
#include "store/ui/nav_button_widget_store.h"

#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "store/purchases/account_store.h"
#include "store/ui/store_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(NavButtonWidgetStore) {}

bool NavButtonWidgetStore::GetState(std::string_view stateName) const {
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    return breadcrumbs && breadcrumbs->GetCustomTagState(AccountStore::StoreBreadcrumbTag, stateName);
}

void NavButtonWidgetStore::UpdatePurchaseableState(bool purchasable) {
    if (const auto button = GetComponent<UberButton>()) button->SetActive(purchasable);
}

void NavButtonWidgetStore::OnButtonClicked() {
    const auto menus = MenuManager::Instance();
    Ref<StoreMenu> store;
    Ref<MenuOpenFail> fail;
    // The order matters: TryGetMenu fills store and CanOpen fills fail, so the casts come last.
    // Only the two reasons named there lead on to a refresh.
    if (!menus->TryGetMenu(store) || menus->IsMenuOnTopOfStack(TypeOf<StoreMenu>()) ||
        store->CanOpen(StoreMenuData::Empty(), fail) ||
        !(Cast<StoreNotAvailable>(fail) || Cast<StoreHasNoItem>(fail))) {
        // The base opens the store, or says why the feature or the network keeps it shut.
        NavButtonWidget::OnButtonClicked();
        return;
    }
    const Ref<AccountStore> account = Director::Get<AccountStore>();
    // A press during a running refresh is dropped, not queued.
    if (!account || account->IsRefreshing()) return;
    m_Retried = false;
    account->TryRefresh(Bind(this, &NavButtonWidgetStore::OnRefreshed));
}

void NavButtonWidgetStore::OnRefreshed(bool success) {
    // The exchange returns the old value, so the first success goes on and a second one stops
    // here.
    if (!success || std::exchange(m_Retried, true)) return;
    Ref<StoreMenu> store;
    // Asked again because a successful refresh may still leave the store unable to open.
    if (MenuManager::Instance()->TryGetMenu(store) && store->CanOpen(StoreMenuData::Empty()))
        MenuManager::Instance()->OpenMenu<StoreMenu>(StoreMenuData::Empty());
}
