/*
 * Shows a price on a button and makes the button active only when that price can be met. An
 * `Initialize` overload stores the cost and its optional sale price or product; `ShowCost` then
 * fills the widgets and compares the cost with the account's inventory. While enabled, the button
 * listens for inventory updates, and a press can offer an exchange for what is missing.
 * `LockingCostButton` adds a check that can turn the button off whatever the funds, so its lock
 * test has to follow the funds test.
 */
#include "items/exchange/cost_button.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_popup.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/item_quantity_widget.h"
#include "items/sets/item_set.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/sales/store_sale_data.h"
#include "ui/menus/menu_manager.h"

namespace {
// The lock is evaluated after the funds, so that it has the last word.
constexpr int32_t AffordOrder = 5;
constexpr int32_t LockOrder = 10;
} // namespace

QUOR_REGISTER(CostButton) {
    QUOR_FIELDS(m_ItemQuantityWidgets, m_FreeContainer);
}

QUOR_REGISTER(LockingCostButton) {
    QUOR_FIELDS(m_LockedPressed, m_InactiveLockedIdle);
}

void CostButton::Initialize(const Ref<IItemSet>& costData, const Ref<ExchangeContext>& exchangeContext) {
    m_SaleCostProvider = nullptr;
    m_ProductID.clear();
    if (!m_Cost) m_Cost.emplace();
    if (costData) costData->GetItems(*m_Cost);
    ShowCost(exchangeContext);
}

void CostButton::Initialize(const Inventory& inventory, const Ref<ExchangeContext>& exchangeContext) {
    m_SaleCostProvider = nullptr;
    m_ProductID.clear();
    m_Cost = inventory;
    ShowCost(exchangeContext);
}

// The cost is what gets compared with the funds; the provider only adds one more price to the
// display, in the widget after those of the cost.
void CostButton::Initialize(const Ref<IItemSet>& costData, const Ref<ISaleCostProvider>& saleCostProvider,
                            const Ref<ExchangeContext>& exchangeContext) {
    m_ProductID.clear();
    m_SaleCostProvider = saleCostProvider;
    m_Cost.emplace();
    if (costData) costData->GetItems(*m_Cost);
    ShowCost(exchangeContext);
}

// The item cost stays empty because the price is a text from the purchase manager. `m_ProductID`
// is what keeps this empty cost from being shown as free.
void CostButton::InitializeProduct(const std::string& productID, const Ref<ISaleCostProvider>& saleCostProvider) {
    m_ProductID = productID;
    m_SaleCostProvider = saleCostProvider;
    m_Cost.emplace();
    ShowCost(nullptr);
}

void CostButton::Clear() {
    // Dropped before `ShowReference(0)`, which then hides all widgets and returns instead of
    // showing a sale price in the first one.
    m_SaleCostProvider = nullptr;
    m_ProductID.clear();
    m_ItemExchangeContext = nullptr;
    // With no cost at all, unlike an empty one, `UpdateCanAfford` keeps the button inactive.
    m_Cost.reset();
    m_MissingDelta.clear();
    if (m_FreeContainer) m_FreeContainer->SetActive(false);
    ShowReference(0);
    SetActive(false);
}

void CostButton::ShowCost(const Ref<ExchangeContext>& exchangeContext) {
    // The widgets are collected in `Awake`, so before that there are none to fill.
    if (!IsActiveAndEnabled())
        Core::DebugUtil::DevException("CostButton.Initialize  You can not initialize a disabled button");
    UpdateWidgets();
    UpdateCanAfford();
    m_ItemExchangeContext = exchangeContext;
}

void CostButton::Awake() {
    UberButton::Awake();
    CollectWidgets();
}

// Registered here and removed in `OnDisable`, so funds are followed only while the button is
// enabled.
void CostButton::OnEnable() {
    UberButton::OnEnable();
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &CostButton::OnFundsChanged),
                                   AffordOrder);
}

void CostButton::OnDisable() {
    UberButton::OnDisable();
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &CostButton::OnFundsChanged));
}

// The order of this list decides which widget shows which part of the price. Child widgets come
// first, then the assigned ones that are not among them: children A and B with assigned B and C
// give A, B, C. A widget listed twice would have its first content overwritten.
void CostButton::CollectWidgets() {
    m_WidgetsInternal = GetComponentsInChildren<ItemQuantityWidget>();
    for (const auto& widget : m_ItemQuantityWidgets) {
        if (std::ranges::find(m_WidgetsInternal, widget) == m_WidgetsInternal.end())
            m_WidgetsInternal.push_back(widget);
    }
}

// `used` counts the widgets filled from the front, and `ShowReference` takes over from there.
// Outside the product branch `m_Cost` must hold a value, since it is dereferenced unchecked.
void CostButton::UpdateWidgets() {
    size_t used = 0;
    if (!m_ProductID.empty()) {
        if (m_FreeContainer) m_FreeContainer->SetActive(false);
        const auto manager = Director::GetOrCreate<Harnvik::IAPPurchaseManager>();
        const std::string price =
            manager->GetProductCostString(m_ProductID, Harnvik::IAPPurchaseManager::MissingPriceFallback)
                .value_or(Harnvik::IAPPurchaseManager::MissingPriceFallback);
        if (!m_WidgetsInternal.empty()) {
            m_WidgetsInternal[0]->GetSceneObject()->SetActive(true);
            m_WidgetsInternal[0]->Setup(price, "{0}");
            used = 1;
        }
        ShowReference(used);
        return;
    }
    if (m_FreeContainer) m_FreeContainer->SetActive(m_Cost->empty());
    for (const auto& [item, count] : m_Cost->GetItemData()) {
        // Items beyond the last widget are left out of the display but still count in
        // `UpdateCanAfford`. With two widgets and three items, two are shown and one warning is
        // logged.
        if (used == m_WidgetsInternal.size()) {
            Core::DebugUtil::Warning(Name(), " CostButton.Initialize() Not enough widgets to display entire cost");
            continue;
        }
        const auto& widget = m_WidgetsInternal[used++];
        widget->GetSceneObject()->SetActive(true);
        widget->Setup(item, count, "{0}");
    }
    ShowReference(used);
}

// Hides the widgets from `index` on, then uses the first of them for the sale price, if there is a
// provider. With three widgets and a cost of one item, `index` is 1: widgets 1 and 2 are hidden,
// and widget 1 comes back with the sale price.
void CostButton::ShowReference(size_t index) {
    for (size_t i = index; i < m_WidgetsInternal.size(); ++i) m_WidgetsInternal[i]->GetSceneObject()->SetActive(false);
    if (!m_SaleCostProvider) return;
    if (index >= m_WidgetsInternal.size()) {
        Core::DebugUtil::Error("Cost Button for IAP Sale does not have enough CostWidgets. Requires 2");
        return;
    }
    const auto& widget = m_WidgetsInternal[index];
    Ref<ItemData> item;
    // An item price is used only when no product is set and the key is in the catalog. Otherwise
    // the localized text is tried, and if that is empty too the widget stays hidden.
    if (const std::string key = m_SaleCostProvider->GetCostKey();
        m_ProductID.empty() && !key.empty() && KeyCatalog::TryGetFromCatalog(key, item)) {
        widget->GetSceneObject()->SetActive(true);
        widget->Setup(item, static_cast<int>(m_SaleCostProvider->GetCostValue()), "{0}");
    } else if (const std::string text = m_SaleCostProvider->GetLocalizedCost(); !text.empty()) {
        widget->GetSceneObject()->SetActive(true);
        widget->Setup(text, "{0}");
    }
}

// Active needs a cost, and either nothing missing or a product. If 100 of an item are needed and
// 60 are owned, the missing entry turns the button off, unless a product ID is set.
void CostButton::UpdateCanAfford() {
    if (m_Cost) QuorAccount::Inventory()->GetMissingFunds(*m_Cost, m_MissingDelta);
    // A price in money is the platform's to take.
    SetActive(m_Cost && (m_MissingDelta.empty() || !m_ProductID.empty()));
}

void CostButton::OnPointerDown(const engine::PointerEvent& event) {
    OrderedMap<Ref<ExchangeItemData>, int32_t> exchanges;
    // The popup opens only if an exchange context was given and every missing item has an
    // exchange. Short of two items with an exchange for just one, the sizes differ and no popup
    // opens.
    if (m_ItemExchangeContext && ExchangeItemDB::TryGetHardCurrencyExchanges(m_MissingDelta, exchanges) &&
        exchanges.size() == m_MissingDelta.size()) {
        const auto& [row, missing] = *exchanges.begin();
        MenuManager::Instance()->OpenMenu<ExchangeItemPopUp>(
            New<ExchangeItemPopUpData>(row, missing, m_ItemExchangeContext));
    }
    // Runs whether or not a popup was opened, so the button's normal press handling is kept.
    UberButton::OnPointerDown(event);
}

void LockingCostButton::Initialize(LockCheck lockCheck, const Ref<IItemSet>& costData,
                                   const Ref<ExchangeContext>& exchangeContext) {
    m_LockCheck = std::move(lockCheck);
    // This sets the active state from the funds alone, so the lock has to be applied after it.
    CostButton::Initialize(costData, exchangeContext);
    UpdateIsLocked();
}

void LockingCostButton::Initialize(LockCheck lockCheck, const Inventory& inventory,
                                   const Ref<ExchangeContext>& exchangeContext) {
    m_LockCheck = std::move(lockCheck);
    CostButton::Initialize(inventory, exchangeContext);
    UpdateIsLocked();
}

// An open lock does not make the button active by itself, so the funds are tested again to bring
// back a button that the lock had turned off. While locked that test is skipped, as it could
// activate the button.
void LockingCostButton::ForceUpdate() {
    UpdateIsLocked();
    if (!IsLocked()) UpdateCanAfford();
}

void LockingCostButton::OnPointerDown(const engine::PointerEvent& event) {
    // A locked press ends here and never reaches `CostButton`, so it opens no exchange popup.
    if (IsLocked()) {
        m_LockedPressed->Play();
    } else {
        CostButton::OnPointerDown(event);
    }
}

void LockingCostButton::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_LockedPressed, m_InactiveLockedIdle});
    CostButton::AddControllers(controllers);
}

void LockingCostButton::Awake() {
    CostButton::Awake();
    m_LockedPressed->Initialize(GetSceneObject());
}

void LockingCostButton::OnEnable() {
    CostButton::OnEnable();
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &LockingCostButton::OnInventoryUpdated), LockOrder);
}

void LockingCostButton::OnDisable() {
    CostButton::OnDisable();
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &LockingCostButton::OnInventoryUpdated));
    // Ends a locked-press animation that is still running when the button is disabled.
    m_LockedPressed->Stop();
}

// The check returns true when the button is open and false when it is locked. Without a check the
// state stays as the funds test left it.
void LockingCostButton::UpdateIsLocked() {
    if (!m_LockCheck) return;
    if (m_LockCheck()) return ResetInactiveInitializedState();
    // The locked idle is set before the button is made inactive, so that it is in place when the
    // inactive state begins.
    SetInactiveInitializedState(m_InactiveLockedIdle);
    SetActive(false);
}
