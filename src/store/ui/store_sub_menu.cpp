/*
 * Sells one currency in a popup, either as a plain shelf of packs or as the single pack that a
 * purchase running short needs. CanOpen does the choosing: it finds the currency's store group,
 * and BuildList queues prefab and item pairs. OnOpen then clears the old widgets, turns the queue
 * into new ones and sets the texts, so it relies on a CanOpen that succeeded just before. A press
 * goes through OnPurchaseClicked to StoreMenuUtility, and OnPurchaseSuccess closes the menu if
 * asked and calls the waiting purchase back. Whether the menu acts as a one-click exchange depends
 * solely on the data's delegate being set.
 */
#include "store/ui/store_sub_menu.h"

#include <algorithm>
#include <optional>

#include "analytics/model/analytics_contexts.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/item_service.h"
#include "items/keys/currency_data.h"
#include "liveops/events/event_definition_data.h"
#include "store/offers/quor_account_store.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_data.h"
#include "store/ui/store_item_widget.h"
#include "store/ui/store_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(StoreSubMenu) {
    QUOR_FIELDS(m_ItemParent, m_ItemLayoutGroup, m_PaddingWithDescription, m_PaddingWithoutDescription, m_TitleText,
                m_TitleOORLoc, m_TitleLoc, m_Description, m_DescriptionText, m_DescriptionLocDefault,
                m_DescriptionLocNoneFound, m_EventTicketsWarning);
}

Ref<StoreSubMenuData> StoreSubMenuData::CreateSubStore(Ref<CurrencyData> currency, int32_t amountNeeded,
                                                       bool closeOnPurchaseSuccess,
                                                       Ref<IResourceAnalyticsContext> analyticsOverride) {
    const auto data = New<StoreSubMenuData>();
    data->CurrencyType = std::move(currency);
    data->AmountNeeded = amountNeeded;
    data->CloseOnPurchaseSuccess = closeOnPurchaseSuccess;
    data->OverrideTransactionAnalyticsContext = std::move(analyticsOverride);
    return data;
}

Ref<StoreSubMenuData> StoreSubMenuData::CreateOneClickExchange(StoreMenuUtility::PurchaseCompleteDelegate onPurchase,
                                                               Ref<CurrencyData> currency, int32_t amountNeeded,
                                                               bool closeOnPurchaseSuccess,
                                                               Ref<IResourceAnalyticsContext> analyticsOverride) {
    // With an empty delegate the record acts as a plain sub-store's, because the title, the
    // purchase context and the callback all test this delegate. The test has to come before the
    // move below.
    if (!onPurchase) Core::DebugUtil::DevException("[StoreSubMenuData] One Click must contain a valid delegate");
    const auto data =
        CreateSubStore(std::move(currency), amountNeeded, closeOnPurchaseSuccess, std::move(analyticsOverride));
    data->OneClickExchangeDelegate = std::move(onPurchase);
    return data;
}

SubStoreHasNoItem::SubStoreHasNoItem(Ref<CurrencyData> currency) : m_Currency(std::move(currency)) {
    // Refusing null here lets Reason use the currency without a test.
    if (!m_Currency) throw engine::ArgumentNullException("group");
}

std::string SubStoreHasNoItem::Reason() const {
    return "sub store has no item to display for curreency: " + m_Currency->ID();
}

void StoreSubMenu::OnInitialize() {
    m_Store = New<QuorAccountStore>();
}

bool StoreSubMenu::CanOpen(const Ref<StoreSubMenuData>& data, Ref<MenuOpenFail>& fail) {
    fail = nullptr;
    // Missing data is a caller's error and throws, unlike a currency that can't be sold, which is
    // reported through the fail result.
    if (!data || !data->CurrencyType) throw engine::ArgumentNullException("data");
    // A currency that no store item sells, as an event's may be, has no shelf to show.
    const std::optional<std::string> soldIn = data->CurrencyType->StoreGroupID();
    if (!soldIn) {
        fail = New<SubStoreHasNoItem>(data->CurrencyType);
        return false;
    }
    const std::string groupID = *soldIn;
    const auto storeData = New<StoreMenuData>(StoreGroupDB::Get(groupID));
    Ref<StoreMenu> store;
    if (!MenuManager::Instance()->TryGetMenu(store)) return false;
    // The main store menu is asked whether it could open for this group, so its conditions hold
    // for the sub-store as well, and its reason for refusing is passed on.
    if (!store->CanOpen(storeData, fail)) return false;
    // A CanOpen that no OnOpen followed leaves its items queued; without this they would be shown
    // along with the new ones.
    m_ItemCreationQueue.clear();
    m_StoreGroupID = groupID;
    // BuildList may have switched to the none-found text on an earlier run, so the default is put
    // back first.
    m_DescriptionLoc = m_DescriptionLocDefault;
    // The store is made here as well, since BuildList calls it and must not depend on OnInitialize
    // having run.
    if (!m_Store) m_Store = New<QuorAccountStore>();
    BuildList(*data);
    if (m_ItemCreationQueue.empty()) {
        fail = New<SubStoreHasNoItem>(data->CurrencyType);
        return false;
    }
    return true;
}

void StoreSubMenu::BuildList(const StoreSubMenuData& data) {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    // Without a store the queue stays empty, and CanOpen reports that as having no item.
    if (!store) return;
    std::vector<Ref<StoreItemData>> items;
    store->GetItemsByGroupID(m_StoreGroupID, items);
    std::vector<std::pair<Ref<StoreItemData>, int32_t>> candidates;
    const auto service = Director::GetOrCreate<ItemService>();
    for (const Ref<StoreItemData>& item : items) {
        if (!m_Store->IsItemPurchasable(item)) continue;
        const Ref<ItemDispenserResult> roll = service->UseDispenser(item->ItemDispenser());
        // With an amount to cover, packs are only gathered as candidates with the count of each
        // reward; without one, each purchasable item goes straight onto the shelf in store order.
        if (data.AmountNeeded >= 1) {
            for (const auto& [id, count] : roll->GetRewards()) candidates.emplace_back(item, count);
            continue;
        }
        m_ItemCreationQueue.emplace_back(GetItemPrefab(*item), item);
    }
    if (data.AmountNeeded < 1 || candidates.empty()) return;
    std::ranges::stable_sort(candidates, [](const auto& a, const auto& b) { return a.second < b.second; });
    // In ascending order the first match is the smallest pack that covers the need: with 100, 500
    // and 1200 on sale and 300 missing, it is the 500. The sort is stable, so of two equal packs
    // the one listed first in the store wins.
    const auto best =
        std::ranges::find_if(candidates, [&](const auto& candidate) { return candidate.second >= data.AmountNeeded; });
    if (best != candidates.end()) {
        m_ItemCreationQueue.emplace_back(GetItemPrefab(*best->first), best->first);
    } else {
        m_DescriptionLoc = m_DescriptionLocNoneFound;
        m_ItemCreationQueue.emplace_back(GetItemPrefab(*candidates.front().first), candidates.front().first);
    }
}

Ref<engine::SceneObject> StoreSubMenu::GetItemPrefab(const StoreItemData& item) {
    const std::string& name = item.ItemLayout();
    // The cache lasts until the next CleanUp, so items that share a layout load it once per build
    // of the list.
    if (const auto found = m_ItemPrefabs.find(name); found != m_ItemPrefabs.end()) return found->second;
    const auto prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(name);
    if (!prefab) throw engine::KeyNotFoundException("Couldn't find Prefab named " + name + ".");
    // Checked before caching, so a cached prefab has the component that CreateQueuedItems uses
    // without a test.
    if (!prefab->GetComponent<StoreMenuStoreItemWidget>())
        throw engine::KeyNotFoundException(DirectorNotAvailableMessage(TypeOf<StoreMenuStoreItemWidget>()));
    m_ItemPrefabs[name] = prefab;
    return prefab;
}

void StoreSubMenu::ReopenMenu(const Ref<StoreSubMenuData>& data) {
    Ref<MenuOpenFail> fail;
    // The base keeps this data as the menu's; the one that it replaces goes on answering the purchase.
    const Ref<StoreSubMenuData> held = MenuData();
    // This refills the queue for the new data. If it fails, OnOpen isn't reached and the widgets
    // on screen stay as they are.
    const bool ok = CanOpen(data, fail);
    m_MenuData = held;
    if (!ok) return;
    OnOpen(data);
    m_Open->Play();
}

void StoreSubMenu::OnOpen(const Ref<StoreSubMenuData>& data) {
    if (!Director::Exists<AccountStore>()) throw engine::InvalidOperationException("StoreService does not exist!");
    // The old widgets go before the new ones are made, as CleanUp destroys every listed instance.
    // It empties the prefab cache too, but the queued pairs hold their own references.
    CleanUp();
    CreateQueuedItems();
    SetTexts(*data);
}

void StoreSubMenu::OnClosed() {
    PopupMenuT::OnClosed();
    CleanUp();
}

void StoreSubMenu::CleanUp() {
    for (const auto& [group, widgets] : m_ItemInstances) {
        for (const auto& widget : widgets) {
            if (widget) engine::Destroy(widget->GetSceneObject());
        }
    }
    m_ItemInstances.clear();
    m_ItemPrefabs.clear();
}

void StoreSubMenu::CreateQueuedItems() {
    while (!m_ItemCreationQueue.empty()) {
        // The pair is copied, not referenced, because the pop on the next line destroys the
        // queue's element.
        const auto [prefab, item] = m_ItemCreationQueue.front();
        m_ItemCreationQueue.pop_front();
        const auto widget = engine::Instantiate(prefab, m_ItemParent)->GetComponent<StoreMenuStoreItemWidget>();
        widget->GetSceneObject()->SetName(item->ID());
        // The two nulls are the sale cost and the timer, which an offer's card passes and this
        // shelf does without.
        widget->Setup(item, nullptr, Bind(this, &StoreSubMenu::OnPurchaseClicked), nullptr);
        m_ItemInstances[item->StoreGroup()].push_back(widget);
    }
}

std::vector<Ref<StoreMenuStoreItemWidget>> StoreSubMenu::GetItemWidgets() const {
    std::vector<Ref<StoreMenuStoreItemWidget>> widgets;
    for (const auto& [group, list] : m_ItemInstances) widgets.insert(widgets.end(), list.begin(), list.end());
    return widgets;
}

void StoreSubMenu::SetTexts(const StoreSubMenuData& data) {
    if (m_EventTicketsWarning) {
        // The warning shows for the event energy currency alone; if that currency isn't defined,
        // it is hidden.
        const Ref<EventCurrencyData> eventEnergy = EventCurrencyDB::GetOrDefault(EventCurrencyData::EventEnergyID);
        m_EventTicketsWarning->SetActive(eventEnergy && data.CurrencyType == eventEnergy);
    }
    std::string name = data.CurrencyType->LocalizedName();
    const auto setPadding = [&](int32_t top) {
        if (!m_ItemLayoutGroup) return;
        engine::Padding padding = m_ItemLayoutGroup->GetPadding();
        padding.Top = static_cast<float>(top);
        m_ItemLayoutGroup->SetPadding(padding);
    };
    // A plain sub-store has no missing amount to explain, so the description is hidden and the
    // smaller top padding closes the gap.
    if (!data.OneClickExchangeDelegate) {
        if (m_TitleText) m_TitleText->SetText(m_TitleLoc.ToString(name));
        if (m_Description) m_Description->SetActive(false);
        setPadding(m_PaddingWithoutDescription);
        return;
    }
    if (m_TitleText) m_TitleText->SetText(engine::ToUpper(m_TitleOORLoc.ToString(name)));
    if (m_Description) m_Description->SetActive(true);
    setPadding(m_PaddingWithDescription);
    // A plain trick for the singular: for an amount of 1, "Gems" becomes "Gem", while 5 keeps
    // "Gems". The title above is already set and keeps the full name. The empty test matters
    // because size() - 1 would wrap around and substr would throw.
    if (data.AmountNeeded <= 1 && !name.empty() && engine::ToLower(name.substr(name.size() - 1)) == "s")
        name.pop_back();
    if (m_DescriptionText) m_DescriptionText->SetText(m_DescriptionLoc.ToString(data.AmountNeeded, name));
}

void StoreSubMenu::CloseClicked() {
    // The action is recorded before the base handles the close, so it is in place for whatever
    // reads it while the menu closes.
    m_ActionDone = "cancel";
    PopupMenuT::CloseClicked();
}

Ref<StorePurchaseContext> StoreSubMenu::PurchaseContextFor(const Ref<StoreItemData>& item,
                                                           const std::string& contextUUID) const {
    // A one-click exchange's context has a transaction ID of its own, under which the purchase that it pays for is
    // made again.
    const Ref<StoreSubMenuData> data = MenuData();
    if (data && data->OneClickExchangeDelegate) {
        // This stays null when the data carries no analytics override; otherwise the override is
        // wrapped together with the ID of the pack's dispenser, or an empty ID if it has none.
        Ref<IResourceAnalyticsContext> analytics;
        if (data->OverrideTransactionAnalyticsContext) {
            const Ref<ItemDispenserData> dispenser = item->ItemDispenser();
            analytics = New<GemsOneClickExchangePurchaseAnalyticsContext>(data->OverrideTransactionAnalyticsContext,
                                                                          dispenser ? dispenser->ID() : std::string());
        }
        return New<GemsOneClickExchangePurchaseContext>(contextUUID, "OneClickExchange", analytics);
    }
    const auto context = New<StorePurchaseContext>(contextUUID);
    // A plain sub-store hands the override on unchanged, without the dispenser's ID.
    if (data) context->OverrideTransactionAnalyticsContext = data->OverrideTransactionAnalyticsContext;
    return context;
}

void StoreSubMenu::OnPurchaseClicked(const Ref<StoreMenuStoreItemWidget>& widget) {
    // The item is held in a local because closing the menu leads to CleanUp, which destroys the
    // widgets, and the item is still needed after that.
    const Ref<StoreItemData> item = widget->Data();
    const Ref<ItemDispenserData> dispenser = item->ItemDispenser();
    m_ActionDone = "purchase_" + (dispenser ? dispenser->ID() : std::string());
    // The menu closes ahead of the purchase when the item can be paid for or is an ad; otherwise
    // it stays open behind whatever the purchase brings up.
    if (widget->CanAffordItem() || item->IsAd()) CloseMenu();
    Ref<StorePurchaseContext> context;
    // Each provider is called, even though only the last one's context is kept.
    for (const auto& provider : m_PurchaseButtonClicked) context = provider(item);
    // Without an analytics companion on its template, the sub-store makes the context itself.
    if (m_PurchaseButtonClicked.empty()) context = PurchaseContextFor(item, {});
    StoreMenuUtility::HandlePurchaseButtonClick(item, context, Bind(this, &StoreSubMenu::OnPurchaseSuccess), false);
}

void StoreSubMenu::OnPurchaseSuccess(const Ref<StorePurchaseResult>& result) {
    // The data is taken before CloseMenu, so the delegate can still be called whatever closing
    // does to the menu's own reference.
    const Ref<StoreSubMenuData> data = MenuData();
    // OnPurchaseClicked may have closed the menu already, so IsOpen is tested to avoid closing it
    // twice.
    if (data && data->CloseOnPurchaseSuccess && IsOpen()) CloseMenu();
    // The callback comes after the close, so the waiting purchase goes on with this menu already
    // told to leave.
    if (data && data->OneClickExchangeDelegate) data->OneClickExchangeDelegate(result);
}
