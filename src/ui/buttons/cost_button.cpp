/*
 * Runs a button that displays a price and is active only while the account can pay it. Initialize
 * fills m_Cost, then ShowCost fills the widgets and checks the funds, leaving the shortfall in
 * m_MissingDelta for OnPointerDown to turn into an exchange offer. The locking kind adds a
 * condition of its own. Both checks write the same active flag, so the lock check has to run after
 * the funds check wherever the two meet.
 */
#include "ui/buttons/cost_button.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_popup.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/rewards/item_quantity_widget.h"
#include "items/sets/item_set.h"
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
    if (!m_Cost) m_Cost.emplace();
    // With no cost data an earlier cost stays in place; on a first call the cost is empty, which
    // shows as free.
    if (costData) costData->GetItems(*m_Cost);
    ShowCost(exchangeContext);
}

void CostButton::Initialize(const Inventory& inventory, const Ref<ExchangeContext>& exchangeContext) {
    m_Cost = inventory;
    ShowCost(exchangeContext);
}

void CostButton::ShowCost(const Ref<ExchangeContext>& exchangeContext) {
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

void CostButton::OnEnable() {
    UberButton::OnEnable();
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &CostButton::OnFundsChanged),
                                   AffordOrder);
}

void CostButton::OnDisable() {
    UberButton::OnDisable();
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &CostButton::OnFundsChanged));
}

// Widgets below the button come first, then the authored ones from elsewhere. The search keeps a
// widget that is in both lists from being entered twice, which would let a second item overwrite
// the first.
void CostButton::CollectWidgets() {
    m_WidgetsInternal = GetComponentsInChildren<ItemQuantityWidget>();
    for (const auto& widget : m_ItemQuantityWidgets) {
        if (std::ranges::find(m_WidgetsInternal, widget) == m_WidgetsInternal.end())
            m_WidgetsInternal.push_back(widget);
    }
}

void CostButton::UpdateWidgets() {
    if (m_FreeContainer) m_FreeContainer->SetActive(m_Cost->empty());
    size_t used = 0;
    for (const auto& [item, count] : m_Cost->GetItemData()) {
        // The loop goes on after running out, so it warns once for each item left over: three
        // items with one widget give two warnings.
        if (used == m_WidgetsInternal.size()) {
            Core::DebugUtil::Warning(Name(), " CostButton.Initialize() Not enough widgets to display entire cost");
            continue;
        }
        const auto& widget = m_WidgetsInternal[used++];
        widget->GetSceneObject()->SetActive(true);
        widget->Setup(item, count, "{0}");
    }
    // Hides the spare widgets, which may still show items from a longer cost set earlier.
    for (; used < m_WidgetsInternal.size(); ++used) m_WidgetsInternal[used]->GetSceneObject()->SetActive(false);
}

void CostButton::UpdateCanAfford() {
    if (m_Cost) QuorAccount::Inventory()->GetMissingFunds(*m_Cost, m_MissingDelta);
    // Without a cost the button is inactive, whatever shortfall an earlier check left behind.
    SetActive(m_Cost && m_MissingDelta.empty());
}

void CostButton::OnPointerDown(const engine::PointerEvent& event) {
    OrderedMap<Ref<ExchangeItemData>, int32_t> exchanges;
    // The offer opens only when every missing item has an exchange: with two missing and one
    // exchangeable, nothing opens. The ordinary press follows in either case.
    if (m_ItemExchangeContext && ExchangeItemDB::TryGetHardCurrencyExchanges(m_MissingDelta, exchanges) &&
        exchanges.size() == m_MissingDelta.size()) {
        const auto& [row, missing] = *exchanges.begin();
        MenuManager::Instance()->OpenMenu<ExchangeItemPopUp>(
            New<ExchangeItemPopUpData>(row, missing, m_ItemExchangeContext));
    }
    UberButton::OnPointerDown(event);
}

void LockingCostButton::Initialize(LockCheck lockCheck, const Ref<IItemSet>& costData,
                                   const Ref<ExchangeContext>& exchangeContext) {
    m_LockCheck = std::move(lockCheck);
    CostButton::Initialize(costData, exchangeContext);
    // This comes last because the base has just set the active flag from the funds alone.
    UpdateIsLocked();
}

void LockingCostButton::Initialize(LockCheck lockCheck, const Inventory& inventory,
                                   const Ref<ExchangeContext>& exchangeContext) {
    m_LockCheck = std::move(lockCheck);
    CostButton::Initialize(inventory, exchangeContext);
    UpdateIsLocked();
}

// UpdateIsLocked can switch the button off but never on, so an unlocked button needs the funds
// check to become active again.
void LockingCostButton::ForceUpdate() {
    UpdateIsLocked();
    if (!IsLocked()) UpdateCanAfford();
}

void LockingCostButton::OnPointerDown(const engine::PointerEvent& event) {
    // The base never sees this press, so m_PointerDown stays false, the click that follows is
    // ignored, and neither callbacks nor an exchange offer result.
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
    // m_InactiveLockedIdle is not bound here, because SetInactiveInitializedState binds it when
    // the lock applies.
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
    // The base stops only its own controllers, so this one has to be stopped here.
    m_LockedPressed->Stop();
}

void LockingCostButton::UpdateIsLocked() {
    if (!m_LockCheck) return;
    // The check returns true when the button is open, not when it is locked. The flag is left as
    // the funds check set it.
    if (m_LockCheck()) return ResetInactiveInitializedState();
    // The idle is swapped before the state changes, so that going inactive shows the locked look.
    SetInactiveInitializedState(m_InactiveLockedIdle);
    SetActive(false);
}
