/*
 * Fills a store widget from one item and keeps its time-dependent parts current. Setup first
 * clears what the previous item left, then stores the new item, its timer, price provider and
 * dispenser, and only then runs the steps that draw entries, buttons, badge and limit from those
 * fields. While the widget is enabled, Chrono drives a one-second step that refreshes the
 * countdown and the cooldown look. Purchase presses and watched ads end in the same handler, which
 * passes them to the delegate given to Setup or explains a lack of funds.
 */
#include "store/ui/store_item_widget.h"

#include "account/account_inventory.h"
#include "content/bundles/content_abm.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/localization/timer_text.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/display/item_vis_data_widget.h"
#include "items/exchange/cost_button.h"
#include "items/keys/currency_data.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_request.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"
#include "store/ui/store_item_badge_widget.h"
#include "store/ui/store_item_info_popup.h"
#include "store/ui/store_item_timer.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(StoreMenuStoreItemWidget) {
    QUOR_FIELDS(m_BadgeParent, m_ExtraVisWidget, m_PurchaseButton, m_AdButton, m_InfoButton, m_PurchaseLimitGroup,
                m_PurchaseLimitDescription, m_PurchaseCountText, m_PurchaseLimitText, m_TimerView, m_EntryWidgets,
                m_CooldownView, m_CooldownRoot, m_CooldownDescription, m_AllowNewWidgets, m_NewWidgetExample,
                m_NewWidgetParent, m_EnableTooltips, m_BelowPurchaseLimit, m_AtPurchaseLimit, m_CoolingDown,
                m_CooledDown);
    QUOR_FIELD(m_InsufficientFund).Mark(LocUtil::LocKeyAttribute{});
}

namespace {

// Throws instead of returning null, so callers use the result without a check.
Ref<AccountStore> Store() {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store) throw DirectorNotAvailableException<AccountStore>();
    return store;
}

} // namespace

void StoreMenuStoreItemWidget::Awake() {
    if (m_PurchaseButton) {
        m_PurchaseButton->RegisterOnActivePressed(Bind(this, &StoreMenuStoreItemWidget::OnPurchasePressed));
        // Inactive presses share the handler, so pressing a button that can't purchase can still
        // bring up the funds tooltip or reach the owner.
        m_PurchaseButton->RegisterOnInactivePressed(Bind(this, &StoreMenuStoreItemWidget::OnPurchasePressed));
    }
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &StoreMenuStoreItemWidget::OnInfoPressed));
    for (const auto& controller : {m_BelowPurchaseLimit, m_AtPurchaseLimit, m_CoolingDown, m_CooledDown})
        controller->Initialize(GetSceneObject());
    // A cooldown readout needs all three of its parts.
    if (m_CooldownView && m_CooldownRoot && m_CooldownDescription) {
        // An empty m_CooldownTimer means that there is no readout, which UpdateCooldownReadout
        // tests before it touches any of the parts.
        m_CooldownTimer.emplace(m_CooldownRoot, m_CooldownDescription, m_CooldownView->Label());
        m_CooldownTimer->Root->SetActive(false);
    } else if (m_CooldownView || m_CooldownRoot || m_CooldownDescription) {
        Core::DebugUtil::Warning(
            "StoreMenuStoreItemWidget.Awake() A cooldown readout without all three of its parts "
            "shows nothing");
    }
    OnAwake();
}

void StoreMenuStoreItemWidget::OnEnable() {
    Chrono::Register(this);
}

void StoreMenuStoreItemWidget::OnDisable() {
    Chrono::Deregister(this);
}

void StoreMenuStoreItemWidget::Setup(const Ref<StoreItemData>& item, const Ref<ISaleCostProvider>& saleCostProvider,
                                     const OnClickDelegate& onPurchaseButtonClicked,
                                     const Ref<IStoreItemTimer>& timer) {
    if (!item) throw engine::ArgumentNullException("item");
    // This has to precede the assignments below, since it also empties the dispenser, the display
    // summary and the purchase delegate.
    CleanUp();
    m_Data = item;
    if (m_TimerView) {
        // A caller may bring its own timer; otherwise the standard one is made. Without a view the
        // timer is dropped, so a reused widget doesn't go on updating the previous item's timer.
        m_Timer = timer ? timer : Ref<IStoreItemTimer>(New<StoreItemTimer>());
        m_Timer->Setup(m_TimerView, item);
    } else {
        m_Timer = nullptr;
    }
    m_SaleCostProvider = saleCostProvider;
    m_OnPurchaseButtonClicked = onPurchaseButtonClicked;
    const Ref<AccountStore> store = Store();
    m_Dispenser = store->GetDispenser(*item);
    // An item without a dispenser keeps the null summary left by CleanUp and so counts as having 0
    // entries.
    if (m_Dispenser) m_DisplaySummary = m_Dispenser->GetSummary(true)->CreateDisplaySummary();
    const int count = m_DisplaySummary ? m_DisplaySummary->Count() : 0;
    const int fixed = CountOf(m_EntryWidgets);
    // With 3 fixed widgets and 5 entries, the last two would not appear, hence the warning.
    if (!m_AllowNewWidgets && count > fixed) {
        Core::DebugUtil::Warning(
            Format("StoreItem {0} has {1} Item(s) to display, but {2} only supports {3} Item(s). ", item->ID(), count,
                   Name(), fixed),
            "This can fixed by setting 'AllowNewWidgets' to true and assigning a 'NewWidgetExample'.");
    }
    // Starting from false lets the next one-second step play the cooling-down look if the new item
    // is already in cooldown.
    m_IsCoolingDown = false;
    SetupExtraVisuals();
    SetupEntries();
    SetupButtons();
    SetupBadge();
    SetupPurchaseLimit();
    // The first update runs here so that the countdown doesn't wait for the next one-second step.
    if (m_Timer) m_Timer->Update();
    // The duration is tested here because UpdateCooldown returns early for items without a
    // cooldown and would never hide a readout that the previous item left showing.
    UpdateCooldownReadout(m_Data->CoolDownDuration() >= 1 && store->IsItemInCooldown(*m_Data));
    // Subclasses and then listeners are told last, when each part already shows the new item.
    OnSetup();
    OnItemSetup(item);
    // A pooled widget may have shown another item's mark.
    if (const auto breadcrumb = GetComponent<UIBreadcrumbBehaviour>()) breadcrumb->ForceUpdate();
}

// Destroys only what Setup created, the badge and the copied entry widgets; the fixed entry
// widgets stay for the next item. It also runs when the widget is destroyed.
void StoreMenuStoreItemWidget::CleanUp() {
    if (m_BadgeWidget) engine::Destroy(m_BadgeWidget->GetSceneObject());
    m_BadgeWidget = nullptr;
    for (const auto& widget : m_CreatedEntryWidgets) {
        if (widget) engine::Destroy(widget->GetSceneObject());
    }
    m_CreatedEntryWidgets.clear();
    m_Dispenser = nullptr;
    m_OnPurchaseButtonClicked = nullptr;
    m_DisplaySummary = nullptr;
}

bool StoreMenuStoreItemWidget::CanAffordItem() const {
    Ref<IItemSet> set;
    // Having no dispenser, no cost or no cost set to read counts as affordable, while a missing
    // inventory below counts as not affordable.
    if (!m_Dispenser || !m_Dispenser->HasCost() || !m_Dispenser->TryGetCostItemSet(set)) return true;
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) return false;
    Inventory missing;
    inventory->GetMissingFunds(*set, missing);
    return missing.empty();
}

bool StoreMenuStoreItemWidget::GetState(std::string_view stateName) const {
    if (!m_Data) return false;
    // The item can veto only its New state; other state names go straight to the breadcrumbs,
    // looked up by the item's ID.
    if (stateName == Breadcrumb::NewStateName && !m_Data->AllowNewBadge()) return false;
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    return breadcrumbs && breadcrumbs->GetCustomState(m_Data->ID(), stateName);
}

void StoreMenuStoreItemWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    for (const auto& controller : {m_BelowPurchaseLimit, m_AtPurchaseLimit, m_CoolingDown, m_CooledDown}) {
        // Controllers already in the list are skipped, so collecting twice adds no duplicates.
        if (std::ranges::find(controllers, controller) == controllers.end()) controllers.push_back(controller);
    }
}

void StoreMenuStoreItemWidget::SetupExtraVisuals() {
    const Ref<StoreItemVisData> vis = m_Data->ExtraVis();
    if (m_ExtraVisWidget) {
        m_ExtraVisWidget->GetSceneObject()->SetActive(static_cast<bool>(vis));
        if (vis) m_ExtraVisWidget->Setup(vis);
    } else if (vis) {
        Core::DebugUtil::Warning(Concat("StoreItem ", m_Data->ID(), " has ExtraVisData assigned but ", Name(),
                                        " does not have an ExtraVisWidget assigned"));
    }
}

// Fixed widgets take the first entries and copies take the rest. With 3 fixed widgets and 5
// entries, indexes 0 to 2 go to the fixed ones and 3 and 4 to copies; with 2 entries the third
// fixed widget is hidden.
void StoreMenuStoreItemWidget::SetupEntries() {
    const int count = m_DisplaySummary ? m_DisplaySummary->Count() : 0;
    const int fixed = CountOf(m_EntryWidgets);
    for (int i = 0; i < fixed; ++i) {
        if (!m_EntryWidgets[i]) continue;
        if (i < count) {
            m_EntryWidgets[i]->GetSceneObject()->SetActive(true);
            SetupEntry(m_EntryWidgets[i], i);
        } else {
            m_EntryWidgets[i]->GetSceneObject()->SetActive(false);
        }
    }
    if (!m_AllowNewWidgets || !m_NewWidgetExample || count < fixed) return;
    // The example is a template: it is switched on while copies are made and off again after the
    // loop, so that it doesn't show as an entry itself.
    m_NewWidgetExample->GetSceneObject()->SetActive(true);
    const Ref<engine::Transform> parent =
        m_NewWidgetParent ? Ref<engine::Transform>(m_NewWidgetParent) : m_NewWidgetExample->GetTransform()->Parent();
    for (int i = fixed; i < count; ++i) {
        const auto& entry = m_DisplaySummary->GetEntry(i);
        // An entry can bring its own widget, which is then copied in place of the example.
        const Ref<ItemDispenserDisplayEntryWidget> source =
            entry->OverrideWidget ? entry->OverrideWidget : m_NewWidgetExample;
        const auto copy =
            engine::Instantiate(source->GetSceneObject(), parent)->GetComponent<ItemDispenserDisplayEntryWidget>();
        SetupEntry(copy, i);
        // Recorded so that CleanUp can destroy the copy before the next item is set up.
        m_CreatedEntryWidgets.push_back(copy);
    }
    m_NewWidgetExample->GetSceneObject()->SetActive(false);
}

void StoreMenuStoreItemWidget::SetupEntry(const Ref<ItemDispenserDisplayEntryWidget>& widget, int index) {
    if (!widget || !m_DisplaySummary || index < 0 || index >= m_DisplaySummary->Count()) return;
    const auto& entry = m_DisplaySummary->GetEntry(index);
    if (m_EnableTooltips) {
        widget->Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
    } else {
        widget->SetupWithNoClick(entry);
    }
}

// A limit below 1 means no limit. The extra purchases are added to the store's count: with a limit
// of 3 and 2 purchases made, 0 extra gives 2 < 3 and true, and 1 extra gives 3 < 3 and false.
bool StoreMenuStoreItemWidget::IsBelowLimit(int extraPurchases) const {
    return m_Data->PurchaseLimit() < 1 || Store()->GetPurchaseCount(*m_Data) + extraPurchases < m_Data->PurchaseLimit();
}

void StoreMenuStoreItemWidget::SetupButtons() {
    // A widget without either button is for display only. Once it has one of them, lacking the
    // kind that a purchasable item needs throws below.
    if (!m_PurchaseButton && !m_AdButton) return;
    const Ref<AccountStore> store = Store();
    m_IsAd = store->IsAd(*m_Data);
    if (m_PurchaseButton) m_PurchaseButton->GetSceneObject()->SetActive(!m_IsAd);
    if (m_AdButton) m_AdButton->GetSceneObject()->SetActive(m_IsAd);
    // At the limit only the choice of visible button has been made; neither button is initialized
    // with a price or an ad.
    if (!IsBelowLimit(0)) return;
    if (m_IsAd) {
        if (!m_AdButton)
            throw engine::InvalidOperationException("Couldn't find an AdButton on prefab: " + m_Data->ID());
        // The video only earns the purchase: the store's own purchase then charges the ad key and counts it.
        m_AdButton->Initialize(QuorAdRequest::CreateAdRequest(
            m_Dispenser, nullptr, Bind(this, &StoreMenuStoreItemWidget::OnAdWatched),
            Bind(this, [] { Core::DebugUtil::Warning("Failed to watch Ad for Store"); }), nullptr));
        m_AdButton->SetActive(IsBelowLimit(0));
        return;
    }
    if (!m_PurchaseButton)
        throw engine::InvalidOperationException("Couldn't find an PurchaseButton on prefab: " + m_Data->ID());
    // The price is looked for in a fixed order: a store product ID first, then no cost at all,
    // shown as an empty inventory, then the dispenser's cost set. An item with a product ID
    // therefore never shows its dispenser's cost.
    if (std::string productID; store->TryGetIAPID(*m_Data, productID)) {
        m_PurchaseButton->InitializeProduct(productID, m_SaleCostProvider);
    } else if (!m_Dispenser || !m_Dispenser->HasCost()) {
        m_PurchaseButton->Initialize(Inventory(), nullptr);
    } else {
        Ref<IItemSet> cost;
        if (!m_Dispenser->TryGetCostItemSet(cost))
            throw engine::InvalidOperationException("Couldn't get CostItemSet with ID: " +
                                                    m_Dispenser->CostItemSetID());
        m_PurchaseButton->Initialize(cost, m_SaleCostProvider, nullptr);
    }
}

void StoreMenuStoreItemWidget::OnAdWatched() {
    OnPurchasePressed();
    // The 1 stands for the purchase just requested, taken as not yet in the store's count. With a
    // limit of 3 and 2 counted purchases, the ad button goes off now.
    if (m_AdButton) m_AdButton->SetActiveGOCurrent(IsBelowLimit(1));
}

void StoreMenuStoreItemWidget::SetupBadge() {
    const Ref<StoreItemBadgeData> badge = m_Data->Badge();
    if (!m_BadgeParent || !badge) return;
    if (m_BadgeWidget) engine::Destroy(m_BadgeWidget->GetSceneObject());
    m_BadgeWidget = nullptr;
    const auto prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(badge->PrefabName());
    // The prefab is checked before it is copied, so a failure leaves no stray object under the
    // badge parent and the copy's component can be used directly.
    if (!prefab || !prefab->GetComponent<StoreMenuItemBadgeWidget>())
        throw engine::InvalidOperationException(
            Format("No StoreMenuItemBadgeWidget attached to {0}", badge->PrefabName()));
    m_BadgeWidget = engine::Instantiate(prefab, m_BadgeParent)->GetComponent<StoreMenuItemBadgeWidget>();
    m_BadgeWidget->Setup(m_Data, m_SaleCostProvider);
}

void StoreMenuStoreItemWidget::SetupPurchaseLimit() {
    const int32_t limit = m_Data->PurchaseLimit();
    // Zero or less means unlimited: the group is hidden and neither limit animation is touched.
    if (limit <= 0) {
        if (m_PurchaseLimitGroup && m_PurchaseLimitGroup->ActiveSelf()) m_PurchaseLimitGroup->SetActive(false);
        return;
    }
    const Ref<AccountStore> store = Store();
    const int32_t purchases = store->GetPurchaseCount(*m_Data);
    const int32_t remaining = store->GetRemainingPurchases(*m_Data);
    if (m_PurchaseLimitGroup) m_PurchaseLimitGroup->SetActive(true);
    // With a limit of 5 and 2 purchases this shows 2, or the store's remaining count if the item
    // inverts the display.
    if (m_PurchaseCountText)
        m_PurchaseCountText->SetText(Format("{0}", m_Data->InvertPurchaseCountDisplay() ? remaining : purchases));
    if (m_PurchaseLimitText) m_PurchaseLimitText->SetText(Format("{0}", limit));
    if (m_PurchaseLimitDescription && !m_Data->OverridePurchaseLimitLoc().empty())
        m_PurchaseLimitDescription->SetText(LocUtil::Localize(m_Data->OverridePurchaseLimitLoc()));
    // Reaching the limit exactly, such as 5 of 5, already counts as at the limit. The opposite
    // animation is stopped first so that the two don't play together.
    if (purchases < limit) {
        m_AtPurchaseLimit->Stop();
        m_BelowPurchaseLimit->Play();
    } else {
        m_BelowPurchaseLimit->Stop();
        m_AtPurchaseLimit->Play();
    }
}

void StoreMenuStoreItemWidget::OnUpdate(double) {
    // Registration happens on enable, which can come before the first Setup, so a step may find no
    // item yet.
    if (!m_Data) return;
    if (m_Timer) m_Timer->Update();
    UpdateCooldown();
}

void StoreMenuStoreItemWidget::UpdateCooldown() {
    if (m_Data->CoolDownDuration() < 1) return;
    const bool inCooldown = Store()->IsItemInCooldown(*m_Data);
    UpdateCooldownReadout(inCooldown);
    // The readout is refreshed on each step, but the animations play only when the state changes;
    // m_IsCoolingDown remembers the last state so that they don't restart every second.
    if (!m_IsCoolingDown && inCooldown) {
        m_CooledDown->Stop();
        m_CoolingDown->Play();
        m_IsCoolingDown = true;
    } else if (m_IsCoolingDown && !inCooldown) {
        m_CoolingDown->Stop();
        m_CooledDown->Play();
        m_IsCoolingDown = false;
    }
}

void StoreMenuStoreItemWidget::UpdateCooldownReadout(bool inCooldown) {
    if (!m_CooldownTimer) return;
    m_CooldownTimer->Root->SetActive(inCooldown);
    // The cast drops the fraction, so 59.9 seconds left shows as 59, and the last part of a second
    // shows as 0 while the readout is still up.
    if (inCooldown)
        m_CooldownView->UpdateTime(static_cast<int64_t>(Store()->GetItemRemainingCooldown(*m_Data).TotalSeconds()));
}

void StoreMenuStoreItemWidget::OnPurchasePressed() {
    // The funds tooltip replaces the purchase only if the build check passes, the button is live
    // but can't purchase, and its cost includes the hard currency. The owner then doesn't hear of
    // the press. A watched ad isn't caught here, because SetupButtons hides the purchase button
    // for ad items.
    if (m_PurchaseButton && GameUtil::IsTavorinBuild() && m_PurchaseButton->IsActiveAndEnabled() &&
        !m_PurchaseButton->CanPurchase() && m_PurchaseButton->Costs() &&
        m_PurchaseButton->Costs()->contains(CurrencyData::HardID)) {
        // A press while a tooltip is already open is swallowed, so tooltips don't stack.
        if (MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>()) return;
        const auto tooltip = New<Tooltip>();
        tooltip->TitleLocKey = m_InsufficientFund;
        tooltip->TitleArgs = TextArguments{CurrencyData::Hard()->LocalizedName()};
        TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(m_PurchaseButton->GetTransform(), tooltip, true));
        return;
    }
    if (m_OnPurchaseButtonClicked) m_OnPurchaseButtonClicked(this);
}

void StoreMenuStoreItemWidget::OnInfoPressed() {
    if (m_Data) MenuManager::Instance()->OpenMenu<StoreItemInfoPopup>(New<StoreItemInfoPopupData>(m_Data));
}
