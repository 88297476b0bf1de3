/*
 * Ties a store menu to analytics by giving an opening its own ID and passing that ID into the
 * purchase contexts requested afterwards.
 */
#include "analytics/model/store_sub_menu_analytics.h"

#include "analytics/model/analytics_util.h"
#include "engine/reflect/register.h"
#include "engine/text/localizer.h"
#include "items/keys/currency_data.h"
#include "store/purchases/store_purchase.h"
#include "store/ui/store_sub_menu.h"

QUOR_REGISTER(StoreSubMenuAnalytics) {}

void StoreSubMenuAnalytics::Awake() {
    m_Menu = GetComponent<StoreSubMenu>();
    // Without a menu nothing is subscribed, and the getters below return empty strings for the
    // menu's values.
    if (!m_Menu) return;
    m_Menu->Opened += Bind(this, &StoreSubMenuAnalytics::OnOpened);
    m_Menu->AddPurchaseButtonClicked(Bind(this, &StoreSubMenuAnalytics::MenuOnPurchaseButtonClicked));
}

void StoreSubMenuAnalytics::OnDestroy() {
    if (!m_Menu) return;
    // Names the same object and methods as Awake, so that the menu doesn't call into a destroyed
    // component.
    m_Menu->Opened -= Bind(this, &StoreSubMenuAnalytics::OnOpened);
    m_Menu->RemovePurchaseButtonClicked(Bind(this, &StoreSubMenuAnalytics::MenuOnPurchaseButtonClicked));
}

void StoreSubMenuAnalytics::OnOpened() {
    // Purchases made during one opening share this ID; reopening the menu replaces it.
    m_UUID = AnalyticsUtil::NewUUID();
}

std::string StoreSubMenuAnalytics::ID() const {
    const Ref<StoreSubMenuData> data = m_Menu ? m_Menu->MenuData() : nullptr;
    return data && data->CurrencyType ? data->CurrencyType->OutOfResourcesAnalyticsID() : std::string();
}

std::string StoreSubMenuAnalytics::Language() const {
    return engine::Localizer::CurrentLanguageCode();
}

std::string StoreSubMenuAnalytics::ActionDone() const {
    return m_Menu ? m_Menu->ActionDone() : std::string();
}

Ref<StorePurchaseContext> StoreSubMenuAnalytics::MenuOnPurchaseButtonClicked(const Ref<StoreItemData>& storeItem) {
    // Without a menu the context carries just the ID, not the item.
    return m_Menu ? m_Menu->PurchaseContextFor(storeItem, m_UUID) : New<StorePurchaseContext>(m_UUID);
}
