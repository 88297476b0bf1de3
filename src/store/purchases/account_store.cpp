/*
 * Keeps the account's view of the store: which items the server offers, what may be bought, and
 * the one purchase that may run at a time. Logins and refresh replies both go through
 * HandleStoreItemRefresh, which sets the new marks, updates the rules helper m_Internal and plans
 * the next refresh. A purchase runs as a coroutine that waits while reply handlers write its
 * outcome into member fields, and FinalizePurchase returns those fields to idle. A purchase paid
 * through the platform is also saved in the account state before the server is asked, and is sent
 * again after a later login until the server grants or refuses it. The rule queries need
 * m_Internal, so they must come after the first initialization.
 */
#include "store/purchases/account_store.h"

#include "network/rpc/server_error_codes.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/server/login_response.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "app/states/game_state_manager.h"
#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/time/chrono.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/storage/protected_storage.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "network/network_overlays.h"
#include "network/rpc/redaction.h"
#include "network/rpc/server_error_codes.h"
#include "network/rpc/service.h"
#include "network/rpc/util.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store_internal.h"
#include "store/purchases/store_commands.h"
#include "store/purchases/store_message.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_db_provider.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_data.h"
#include "store/ui/store_menu_ui_widget.h"
#include "ui/menus/menu_manager.h"

using Reason = StorePurchaseFailureReason;
using QuorRPC::Command::PurchaseStoreItemRequest;

QUOR_REGISTER(StoreItemState) {
    QUOR_FIELDS(start, end, available);
}

QUOR_REGISTER(PendingStorePurchase) {
    QUOR_FIELDS(store_item, receipt, transaction);
}

QUOR_REGISTER(StoreAccountStateData) {
    QUOR_FIELD(items).Mark(JsonClientOnly{});
    QUOR_FIELDS(bypassed_items, pending_purchase);
}

QUOR_REGISTER(AccountStore) {}

namespace {

// Any build not marked as release counts as development. This decides whether the item override in
// ServerStep is read, and it is one of the two conditions for restoring bypassed items after a
// login.
bool IsDevelopmentBuild() {
    return !Core::BuildConfig::Current().IsRelease;
}

void LogStore(std::string_view text) {
    Core::DebugUtil::Log(Concat("[AccountStore] ", text));
}

/// A purchase's analytics context, from where the purchase came from.
QuorRPC::Command::PurchaseAnalyticsContext AnalyticsContextOf(const StorePurchaseContext* context) {
    // A purchase may come without a context; the request then carries an analytics context with
    // default values.
    if (!context) return {};
    return {.ContextUUID = context->ContextUUID, .Subcontext = context->Subcontext};
}

} // namespace

// The reply replaces the stored states as a whole, so an item that the server no longer lists is
// forgotten. Without any list the states end up empty.
void StoreAccountStateData::HandleServerResponse(const std::optional<StoreItemsServer>& serverItems) {
    items.clear();
    if (!serverItems) return;
    for (const auto& [id, record] : *serverItems)
        items[id] = StoreItemState{.start = record.start, .end = record.end, .available = record.available};
}

std::vector<std::string> StoreAccountStateData::GetBypassedItems() const {
    std::vector<std::string> ids;
    for (const auto& entry : bypassed_items) ids.push_back(entry.first);
    return ids;
}

StoreItemNotFoundException::StoreItemNotFoundException(std::string_view id)
    : engine::Exception(Concat("Could not find any item with id: ", id)) {}

// Lifetime.

void AccountStore::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_IsAvailable = false;
    AccountMessage::RegisterAction(AccountMessage::Type::LevelUp, Bind(this, &AccountStore::OnLevelUp));
    AccountMessage::RegisterAction(AccountMessage::Type::ChapterComplete, Bind(this, &AccountStore::OnChapterComplete));
    StoreMessage::RegisterAction(StoreMessage::Type::ForceRefresh, Bind(this, &AccountStore::OnForceRefresh));
    // Puts the purchase fields into their idle state before updates begin and before the store is
    // published as the service instance.
    FinalizePurchase();
    Chrono::Register(this, 0);
    StoreService::SetInstance(this);
}

void AccountStore::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::LevelUp, Bind(this, &AccountStore::OnLevelUp));
    AccountMessage::DeregisterAction(AccountMessage::Type::ChapterComplete,
                                     Bind(this, &AccountStore::OnChapterComplete));
    StoreMessage::DeregisterAction(StoreMessage::Type::ForceRefresh, Bind(this, &AccountStore::OnForceRefresh));
    // Stops a purchase that is still waiting, so that its coroutine does not go on after the
    // handlers are gone. A paid one keeps its pending record in the account state.
    FinalizePurchase();
    Chrono::Deregister(this);
    // The instance is cleared only while it is still this store; a store that has taken its place
    // since then is left alone.
    if (StoreService::Instance().Get() == this) StoreService::SetInstance(nullptr);
    QuorAccountSubstate::OnDestroy();
}

// Creates the rules helper once and afterwards only hands it the current m_State, so that rules
// and store work on the same account data. Every path that stores server data calls this first.
void AccountStore::EnsureInternal() {
    if (!m_Internal) {
        m_Internal = New<AccountStoreInternal>(m_State, New<StoreDBProvider>());
    } else {
        m_Internal->SetData(m_State);
    }
}

// Loading from disk prepares the rules but does not raise m_IsAvailable, so IsAvailable does not
// turn true by this step alone; that takes a login or a refresh reply.
void AccountStore::OnInitializeFromDisk(bool) {
    FinalizePurchase();
    EnsureInternal();
}

// A first initialization ends any purchase that is still running, whereas OnUpdateFromServer
// leaves it alone, so a login update in the middle of a purchase does not cancel it.
void AccountStore::OnInitializeFromServer(const LoginResponse& login) {
    FinalizePurchase();
    EnsureInternal();
    TakeLogin(login);
}

void AccountStore::OnUpdateFromServer(const LoginResponse& login) {
    EnsureInternal();
    TakeLogin(login);
}

// The steps depend on their order. Purchase histories are stored before the refresh, and the store
// is marked available before a paid purchase is sent again.
void AccountStore::TakeLogin(const LoginResponse& login) {
    m_Internal->StorePurchaseHistories(login.user.purchase_stats);
    HandleStoreItemRefresh(login.store_items);
    if (IsDevelopmentBuild() || Core::BuildConfig::Current().IsEditor) RestoreByPassedItems();
    m_State->CashSpent = login.user.purchase_stats.cash_spent;
    m_IsAvailable = true;
    // Comes before the platform's unfinished purchases are asked for. The saved record stays until
    // the server answers, and while it exists OnUnfinishedPurchase turns other purchases away, so
    // the same payment is not taken up twice.
    ResendPendingPurchase();
    // A purchase paid and killed before it was stored here comes back from the platform.
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->DeliverUnfinishedPurchases(
        Bind(this, &AccountStore::OnUnfinishedPurchase));
}

void AccountStore::OnUpdate(double) {
    // The planned time is cleared before the refresh, so one deadline asks once and not on every
    // update. The reply sets the next time through HandleStoreItemRefresh.
    if (m_NextUpdateTime && *m_NextUpdateTime <= Chrono::UtcNow()) {
        m_NextUpdateTime.reset();
        RefreshItems(false);
    }
}

void AccountStore::StartLoading(GameState gameState, const Ref<Object>&) {
    // The game state is tested before the flag is taken, so a completed chapter is remembered
    // through other loads until the main menu comes. The exchange then clears it, giving one
    // refresh however many chapters were completed.
    if (gameState != GameState::MainMenu) return;
    if (!std::exchange(m_ChapterWasCompleted, false)) return;
    RefreshItems(false);
}

// Refreshing.

void AccountStore::TryRefresh(const RefreshItemsDelegate& onRefreshComplete) {
    m_TryRefreshCallback = onRefreshComplete;
    RefreshItems(true);
}

// Only one item request runs at a time; m_GetItemsRequest is the guard, and both reply handlers
// clear it. While the request is out, IsAvailable answers false, so the items count as not
// purchasable for QuorAccountStore.
void AccountStore::RefreshItems(bool showNetworkOverlay) {
    if (m_GetItemsRequest) return;
    m_IsAvailable = false;
    m_IsRefreshing = true;
    const auto command = New<QuorRPC::Command::GetStoreItemsRequest>();
    const auto onReply = Bind(this, &AccountStore::OnGetItems);
    const auto onError = Bind(this, &AccountStore::OnGetItemsError);
    m_GetItemsRequest =
        showNetworkOverlay
            ? Ref<RPC::RequestBase>(command->RequestResponseWithOverlay<GetStoreItemsResponse>(onReply, onError))
            : Ref<RPC::RequestBase>(command->RequestResponse<GetStoreItemsResponse>(onReply, onError));
    // Sent after the request is stored, so a listener that asks for a refresh in answer to this
    // message is turned away by the guard.
    StoreMessage::Route(StoreMessage::Type::RefreshStart, StoreMessage::Refresh{.Success = true});
}

bool AccountStore::OnGetItems(const Ref<GetStoreItemsResponse>& response) {
    // Availability is restored before the refresh below, because that routes RefreshComplete, and
    // its listeners may ask at once whether the store is available.
    m_IsAvailable = true;
    m_IsRefreshing = false;
    HandleStoreItemRefresh(response->store_items);
    m_GetItemsRequest = nullptr;
    // The callback is moved out before it is called, and the request is cleared by then, so the
    // callback may itself call TryRefresh without its new callback being wiped or its request
    // refused.
    if (const RefreshItemsDelegate callback = std::exchange(m_TryRefreshCallback, nullptr)) callback(true);
    return true;
}

// The items from before are kept, but m_IsAvailable is not raised again here: the store stays
// unavailable until a later refresh or login succeeds. The waiting callback hears of the failure
// before the RefreshComplete message goes out.
void AccountStore::OnGetItemsError(RPC::ErrorType, int) {
    m_GetItemsRequest = nullptr;
    m_IsRefreshing = false;
    if (const RefreshItemsDelegate callback = std::exchange(m_TryRefreshCallback, nullptr)) callback(false);
    StoreMessage::Route(StoreMessage::Type::RefreshComplete, StoreMessage::Refresh{.Success = false});
}

// A reply alone is not enough: the helper must exist and hold items, so an empty store counts as
// unavailable too.
bool AccountStore::IsAvailable() const {
    return m_IsAvailable && m_Internal && m_Internal->HasItems();
}

// The one path for new server records, shared by logins, refresh replies and purchase replies. A
// null list is accepted: it leaves no planned refresh, and no item is marked as new.
void AccountStore::HandleStoreItemRefresh(const std::optional<StoreItemsServer>& items) {
    EnsureInternal();
    // The marks compare the arriving records with the states that m_State still holds from before,
    // so they must be worked out before UpdateStore is given the new list.
    WriteNewMarks(ComputeNewStates(items));
    m_Internal->UpdateStore(items);
    Dirty();
    // Plans the next refresh for the earliest end that still lies ahead. With ends at 10:00, 12:00
    // and 15:00 and a clock at 11:00, it is 12:00. Past ends are skipped, since they would start a
    // refresh on every update, and records without a duration do not count.
    m_NextUpdateTime.reset();
    if (items) {
        const DateTime now = Chrono::UtcNow();
        for (const auto& entry : *items) {
            const StoreItemServer& record = entry.second;
            if (!record.HasDuration() || record.EndDateTime() <= now) continue;
            if (!m_NextUpdateTime || record.EndDateTime() < *m_NextUpdateTime) m_NextUpdateTime = record.EndDateTime();
        }
    }
    StoreMessage::Route(StoreMessage::Type::RefreshComplete, StoreMessage::Refresh{.Success = true});
}

// Walks the item table and not the reply, so each row gets an answer and a row that the server
// left out is set to false, which lets WriteNewMarks clear an old mark.
OrderedMap<std::string, bool> AccountStore::ComputeNewStates(const std::optional<StoreItemsServer>& items) const {
    OrderedMap<std::string, bool> states;
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    for (const Ref<StoreItemData>& row : StoreItemDB::GetValues()) {
        const StoreItemServer* entry = items ? FindValue(*items, row->ID()) : nullptr;
        const StoreItemState* stored = m_State->TryGet(row->ID());
        bool isNew = false;
        // An ad is marked when both the old state and the new record have it available and it is
        // not in cooldown. An ad that has only just become available is therefore marked at the
        // next refresh, not at this one.
        if (row->IsAd()) {
            isNew = entry && stored && entry->available && stored->available && !IsItemInCooldown(*row);
        } else if (entry && row->StoreGroup()->GroupID() == DefaultGroupName && entry->available) {
            // An available item of the default group is new if it was not stored before, was
            // stored as unavailable, or starts a new run: with a stored end of 1000, a start of
            // 1000 is a new run and one of 900 is not. The last condition keeps a mark that is
            // still set, so a refresh does not clear what the player has not yet seen.
            isNew = !stored || (entry->HasDuration() && entry->start >= stored->end) || !stored->available ||
                    (breadcrumbs && breadcrumbs->IsNew(row->ID()));
        }
        states[row->ID()] = isNew;
    }
    return states;
}

// False is written as well as true, so this clears old marks. A row that does not allow the badge
// gets false even when its item is new, and without the breadcrumbs substate nothing is written.
void AccountStore::WriteNewMarks(const OrderedMap<std::string, bool>& states) {
    if (!Director::Exists<AccountBreadcrumbs>()) return;
    for (const auto& [id, isNew] : states) {
        Ref<StoreItemData> row;
        if (!StoreItemDB::TryGet(id, row)) continue;
        const bool flag = isNew && row->AllowNewBadge();
        if (flag && row->IsAd()) LogStore(Concat("AD: ", id, " set as available"));
        Breadcrumb::GetOrCreate(id, flag, false, {std::string(StoreBreadcrumbTag)})->SetIsNew(flag);
    }
    // A store without the offer-wall item leaves its mark alone: nothing there could clear it.
    if (StoreItemDB::Contains(StoreMenuUiWidget::OfferWallItemID))
        StoreMenuUiWidget::GetBreadcrumb()->SetIsNew(StoreMenuUiWidget::IsBreadcrumbNeeded());
}

std::vector<Ref<StoreItemData>> AccountStore::GetAllItems() const {
    return m_Internal ? m_Internal->GetAllItems() : std::vector<Ref<StoreItemData>>{};
}

// The server's record decides whether the sale applies, and an item without a record is not on
// sale. The dispenser, the product id and the cron are each chosen by this one answer, so they
// change over to their sale values together.
bool AccountStore::IsItemOnSale(const StoreItemData& item) const {
    StoreItemServer record;
    return m_Internal && m_Internal->TryGetItem(item, record) && record.on_sale;
}

Ref<ItemDispenserData> AccountStore::GetDispenser(const StoreItemData& item) const {
    return IsItemOnSale(item) ? item.SaleItemDispenser() : item.ItemDispenser();
}

std::string AccountStore::GetIAPID(const StoreItemData& item) const {
    return IsItemOnSale(item) ? item.SaleIAPID() : item.IAPID();
}

Ref<CronData> AccountStore::GetCronData(const StoreItemData& item) const {
    return IsItemOnSale(item) ? item.SaleCron() : item.Cron();
}

// An empty id means that the item is not sold through the platform. `id` is overwritten in that
// case too.
bool AccountStore::TryGetIAPID(const StoreItemData& item, std::string& id) const {
    id = GetIAPID(item);
    return !id.empty();
}

// Gives the word "none" both for an item without a server record and for a record that names no
// requirement, so the two cannot be told apart by the result.
std::string AccountStore::GetServerRequirementID(const StoreItemData& item) const {
    StoreItemServer record;
    if (!m_Internal || !m_Internal->TryGetItem(item, record) || record.req_id.empty()) return "none";
    return record.req_id;
}

// Ads are left out: their mark follows availability and cooldown in ComputeNewStates, not whether
// the player has looked at them.
void AccountStore::SetSeen(const StoreItemData& item) {
    Ref<Breadcrumb> breadcrumb;
    if (Director::Exists<AccountBreadcrumbs>() && Breadcrumb::TryGet(item.ID(), breadcrumb) && !item.IsAd())
        breadcrumb->SetIsNew(false);
}

void AccountStore::LogState() const {
    std::string text = "[AccountStore] State\n";
    text += Format("{0}: {1}\n", "m_IsAvailable", m_IsAvailable);
    text += Concat("m_NextUpdateTime: ", m_NextUpdateTime ? m_NextUpdateTime->ToString() : std::string("(null)"), "\n");
    // GetAllItems is empty while there is no helper, so the loop body may use m_Internal without
    // testing it. An item without a record is printed with a record's default values.
    for (const Ref<StoreItemData>& item : GetAllItems()) {
        StoreItemServer record;
        m_Internal->TryGetItem(*item, record);
        text += Concat("\tID: ", item->ID(), "\r\n");
        text += Format("\t\tStart: {0}\r\n", record.StartDateTime().ToString());
        text += Format("\t\tEnd: {0}\r\n", record.EndDateTime().ToString());
        text += Format("\t\tPurchases: {0}\r\n", record.purchases);
        text += Format("\t\tAvailable: {0}\r\n", record.available);
        text += Format("\t\tReqs met: {0}\n", record.reqs_met);
    }
    Core::DebugUtil::Log(text);
}

void AccountStore::OnLevelUp(const AccountMessage::LevelUp&) {
    RefreshItems(false);
}

// Only noted here; the refresh waits until StartLoading sees the main menu. A level up, by
// contrast, refreshes at once.
void AccountStore::OnChapterComplete(const AccountMessage::ChapterComplete&) {
    m_ChapterWasCompleted = true;
}

// Outside the main menu the request is dropped and not kept for later. ByPassRequirement and
// DebugReset also come through here, so their refresh follows the same limit.
void AccountStore::OnForceRefresh(const StoreMessage::ForceRefreshShopData& data) {
    if (GameStateManager::GetGameState() != GameState::MainMenu) return;
    RefreshItems(data.ShowNetworkOverlayMenu);
}

// The rules.

bool AccountStore::IsItemPurchasable(const StoreItemData& item) const {
    // This and the queries below use the helper without a null test, so they may be called only
    // after an initialization from disk or server. IsAvailable can be asked at any time and is the
    // way to find out first.
    return m_Internal->IsItemPurchasable(item);
}

bool AccountStore::IsItemAvailable(const StoreItemData& item) const {
    return m_Internal->IsItemAvailable(item);
}

bool AccountStore::AreRequirementsMet(const StoreItemData& item) const {
    return m_Internal->AreRequirementsMet(item);
}

bool AccountStore::IsItemPurchaseLimited(const StoreItemData& item) const {
    return m_Internal->IsItemPurchaseLimited(item);
}

int32_t AccountStore::GetRemainingPurchases(const StoreItemData& item) const {
    return m_Internal->GetRemainingPurchases(item);
}

int32_t AccountStore::GetPurchaseCount(const StoreItemData& item) const {
    return m_Internal->GetPurchaseCount(item);
}

bool AccountStore::IsPurchaseLimitReached(const StoreItemData& item) const {
    return m_Internal->IsPurchaseLimitReached(item);
}

bool AccountStore::IsItemPurchaseLimitRefreshable(const StoreItemData& item) const {
    return m_Internal->IsItemPurchaseLimitRefreshable(item);
}

DateTime AccountStore::GetPurchaseLimitRefreshTime(const StoreItemData& item) const {
    return m_Internal->GetPurchaseLimitRefreshTime(item);
}

TimeSpan AccountStore::GetRemainingPurchaseLimitRefreshTime(const StoreItemData& item) const {
    return m_Internal->GetRemainingPurchaseLimitRefreshTime(item);
}

bool AccountStore::IsItemInCooldown(const StoreItemData& item) const {
    return m_Internal->IsItemInCooldown(item);
}

TimeSpan AccountStore::GetItemRemainingCooldown(const StoreItemData& item) const {
    return m_Internal->GetItemRemainingCooldown(item);
}

bool AccountStore::IsItemScheduled(const StoreItemData& item) const {
    return m_Internal->IsItemScheduled(item, IsItemOnSale(item));
}

bool AccountStore::IsItemInScheduledRange(const StoreItemData& item) const {
    return m_Internal->IsItemInScheduledRange(item);
}

bool AccountStore::TryGetScheduledStartTime(const StoreItemData& item, DateTime& time) const {
    return m_Internal->TryGetScheduledStartTime(item, time);
}

bool AccountStore::TryGetScheduledEndTime(const StoreItemData& item, DateTime& time) const {
    return m_Internal->TryGetScheduledEndTime(item, time);
}

bool AccountStore::TryGetRemainingScheduledTime(const StoreItemData& item, TimeSpan& span) const {
    return m_Internal->TryGetRemainingScheduledTime(item, span);
}

// Can throw StoreItemNotFoundException for an item that the server sent no record of.
// QuorAccountStore catches it, and a caller that walks table rows has to be ready for it too.
bool AccountStore::IsPurchaseLimitedItemDisplayable(const Ref<StoreItemData>& item) const {
    return m_Internal->IsPurchaseLimitedItemDisplayable(item);
}

// The list is emptied first, so nothing from an earlier item stays in it. An item without a
// dispenser or a cost set leaves it empty, which IsCostAffordable reads as free.
void AccountStore::GetCosts(const StoreItemData& item, Inventory& costs) const {
    costs.clear();
    Ref<IItemSet> set;
    if (const Ref<ItemDispenserData> dispenser = GetDispenser(item); dispenser && dispenser->TryGetCostItemSet(set))
        set->GetItems(costs);
}

// No costs means affordable, even before an inventory exists. Otherwise each key must be covered
// on its own: costs of 100 of one key and 5 of another fail for a player who holds 500 and 4.
bool AccountStore::IsCostAffordable(const Inventory* costs) {
    if (!costs || costs->empty()) return true;
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!inventory) return false;
    for (const auto& [id, count] : *costs) {
        if (!inventory->HasKeyQuantity(id, count)) return false;
    }
    return true;
}

bool AccountStore::IsItemAffordable(const StoreItemData& item) const {
    // An item with a product id is paid for on the platform, so the account's inventory has no say
    // in it.
    if (!GetIAPID(item).empty()) return true;
    if (!Director::Exists<AccountInventory>()) return false;
    Inventory costs;
    GetCosts(item, costs);
    return IsCostAffordable(&costs);
}

std::vector<Ref<StoreItemData>> AccountStore::GetPurchaseableItems() const {
    return m_Internal->GetPurchaseableItems();
}

std::vector<Ref<StoreItemData>> AccountStore::GetPurchasableItemsByGroup(const StoreGroupData& group) const {
    return m_Internal->GetPurchasableItemsByGroup(group);
}

void AccountStore::GetItemsByGroup(const StoreGroupData& group, std::vector<Ref<StoreItemData>>& items) const {
    items = GetPurchasableItemsByGroup(group);
}

// An unknown group leaves `items` as the caller passed it, while a known group replaces the
// contents.
void AccountStore::GetItemsByGroupID(std::string_view groupID, std::vector<Ref<StoreItemData>>& items) const {
    Ref<StoreGroupData> group;
    if (StoreGroupDB::TryGet(groupID, group)) GetItemsByGroup(*group, items);
}

std::vector<Ref<StoreItemData>> AccountStore::GetAllItemsByStoreGroup(const StoreGroupData& group) const {
    return m_Internal->GetAllItemsByStoreGroup(group);
}

std::vector<Ref<StoreItemData>> AccountStore::GetAllItemsInItemGroup(const StoreItemData& item) const {
    return m_Internal->GetAllItemsInItemGroup(item);
}

void AccountStore::GetAllGroups(std::vector<Ref<StoreGroupData>>& groups) const {
    m_Internal->GetAllGroups(groups);
}

void AccountStore::GetGroup(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const {
    m_Internal->GetGroup(groupID, groups);
}

// Finds the store group where an inventory item can be got now. It searches what the purchasable
// items would dispense, using the sale dispenser for items on sale, and the first match in group
// order wins. It builds each dispenser's summary on the way, so it costs more than a lookup.
bool AccountStore::TryGetGroupForItem(std::string_view itemID, Ref<StoreGroupData>& group) const {
    group = nullptr;
    if (!KeyCatalog::CatalogContains(itemID)) return false;
    std::vector<Ref<StoreGroupData>> groups;
    GetAllGroups(groups);
    for (const Ref<StoreGroupData>& candidate : groups) {
        for (const Ref<StoreItemData>& item : GetPurchasableItemsByGroup(*candidate)) {
            const Ref<ItemDispenserData> dispenser = GetDispenser(*item);
            if (!dispenser) continue;
            for (const ItemDispenserSummaryEntry& entry : dispenser->GetSummary(true)->GetEntries()) {
                // Only guaranteed entries count: an item that is a mere chance in a dispenser does
                // not lead the player to that group.
                if (entry.IsGuaranteed() && entry.ContainsItem(itemID)) {
                    group = candidate;
                    return true;
                }
            }
        }
    }
    return false;
}

bool AccountStore::TryGetGroupForItem(std::string_view itemID, std::string& groupID) const {
    Ref<StoreGroupData> group;
    const bool found = TryGetGroupForItem(itemID, group);
    groupID = found ? group->ID() : std::string();
    return found;
}

// Takes the id of the store item itself, not of something it dispenses. The row must be
// purchasable in a group at this moment, so a known item that cannot be bought now gives false.
bool AccountStore::TryGetGroupForStoreItem(std::string_view storeItemID, Ref<StoreGroupData>& group) const {
    group = nullptr;
    Ref<StoreItemData> row;
    if (!StoreItemDB::TryGet(storeItemID, row)) return false;
    std::vector<Ref<StoreGroupData>> groups;
    GetAllGroups(groups);
    for (const Ref<StoreGroupData>& candidate : groups) {
        const auto items = GetPurchasableItemsByGroup(*candidate);
        if (std::ranges::find(items, row) != items.end()) {
            group = candidate;
            return true;
        }
    }
    return false;
}

void AccountStore::ByPassRequirement(const Ref<StoreItemData>& item) {
    if (!item) throw engine::ArgumentNullException("itemData");
    // This is the live record and not a copy, so the changes below take effect in the rules at
    // once, before the server has answered.
    StoreItemServer* record = m_Internal->FindServerRecord(*item);
    if (!record) {
        Core::DebugUtil::Error("itemData");
        return;
    }
    record->available = true;
    record->reqs_met = true;
    record->purchases = 0;
    // A copy is kept in the account state, from which RestoreByPassedItems sends the ids again
    // after a login.
    m_State->ByPassedItem(item->ID(), *record);
    Dirty();
    New<QuorRPC::DevCommand::ByPassStoreItemsRequest>(std::vector<std::string>{item->ID()})
        ->RequestResponse<GetStoreItemsResponse>(Bind(this, [this](const Ref<GetStoreItemsResponse>&) {
            OnForceRefresh(StoreMessage::ForceRefreshShopData{.ShowNetworkOverlayMenu = false});
            return true;
        }));
}

void AccountStore::DebugReset() {
    // The local list must be emptied as well as the server's, or the next login would send the old
    // bypasses again.
    m_State->bypassed_items.clear();
    Dirty();
    New<QuorRPC::Command::ResetStoreItemsRequest>()->RequestResponse<GetStoreItemsResponse>(
        Bind(this, [this](const Ref<GetStoreItemsResponse>&) {
            OnForceRefresh(StoreMessage::ForceRefreshShopData{.ShowNetworkOverlayMenu = false});
            return true;
        }));
}

void AccountStore::RestoreByPassedItems() {
    const std::vector<std::string> ids = m_State->GetBypassedItems();
    if (ids.empty()) return;
    New<QuorRPC::DevCommand::ByPassStoreItemsRequest>(ids)->RequestResponse<GetStoreItemsResponse>();
}

// True only if each known item that the dispenser lists is a currency item; a single other item
// refuses it. Keys that the catalog does not know are skipped, so a dispenser that lists nothing
// known passes.
bool AccountStore::IsSuitableForCurrencySpray(const Ref<StoreItemData>& storeItem) const {
    if (!storeItem) return false;
    Ref<ItemDispenserData> dispenser;
    if (!ItemDispenserDB::TryGet(storeItem->ItemDispenserID(), dispenser)) return false;
    for (const ItemDispenserSummaryEntry& entry : dispenser->GetSummary(true)->GetEntries()) {
        for (const auto& item : entry.GetItems()) {
            Ref<KeyData> key;
            if (!KeyCatalog::TryGetFromCatalog(item.first, key)) continue;
            const Ref<ItemData> itemData = Cast<ItemData>(key);
            if (!itemData || !CurrencySequenceMenuData::IsCurrencySequenceItem(*itemData)) return false;
        }
    }
    return true;
}

// Purchasing.

bool AccountStore::IsPurchaseInProgress() const {
    return m_PurchasingItem || m_PurchaseFailureReason != Reason::None || m_PurchaseTransaction || m_PurchaseTask;
}

// A null item throws, while the other refusals reach the callback before this method returns. A
// refusal changes no purchase field, so a second tap does not disturb a purchase that is running.
void AccountStore::PurchaseItem(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                const PurchaseItemDelegate& onComplete) {
    if (!item) throw engine::ArgumentNullException("item");
    const auto refuse = [&](Reason reason) {
        if (onComplete) onComplete(New<StorePurchaseResult>(item, context, reason));
    };
    const Ref<RPC::Service> service = RPC::Service::Instance();
    if (!service || !service->IsSessionActive()) return refuse(Reason::NetworkError);
    if (IsPurchaseInProgress()) return refuse(Reason::PurchaseInProgress);
    if (!IsItemPurchasable(*item)) return refuse(Reason::ItemNotAvailable);
    if (!IsItemAffordable(*item)) return refuse(Reason::CannotAfford);

    // The fields are set before the task starts, because the coroutine and its reply handlers read
    // them and take a failure reason or a transaction as the end of a wait.
    m_PurchasingItem = item;
    m_PurchaseContext = context;
    m_PurchaseFailureReason = Reason::None;
    m_PurchaseTransaction = nullptr;
    m_PurchaseTask = Core::TaskManager::Instance()->CreateTask(PurchaseRoutine(item, onComplete));
    m_PurchaseTask->Start();
}

// Runs a purchase from start to end: for a product, the platform's payment first, then the
// server's grant, then the reports and the clean-up. The handlers do not resume it directly; they
// write fields that its waits look at. The parameters are taken by value, because the caller's
// objects may be gone when the coroutine continues.
Routine AccountStore::PurchaseRoutine(Ref<StoreItemData> item, PurchaseItemDelegate onComplete) {
    // Keeps the store alive across the waits.
    const Ref<AccountStore> self = this;
    if (MenuManager::Exists()) {
        const auto menus = MenuManager::Instance();
        // The overlay blocks the screen while the purchase waits, unless it is already open or a
        // reward sequence is showing. FinalizePurchase closes it on each way out.
        if (!menus->IsMenuOpen<NetworkOverlayMenu>() && !menus->IsMenuOpen<RewardSequenceMenu>())
            menus->OpenMenu<NetworkOverlayMenu>();
    }
    m_PurchaseGUID = engine::Guid::NewGuid().ToString();
    const std::string productID = GetIAPID(*item);
    // The local copy survives FinalizePurchase, which clears the member, so all events of this
    // purchase carry the same id.
    const std::string uuid = m_PurchaseGUID;
    std::string receipt;

    // Without a product id there is no payment on the platform, and the server is asked at once
    // with an empty receipt. No pending record is written on this path, since no money has been
    // paid.
    if (productID.empty()) {
        co_await ServerStep(item, {});
    } else {
        LogStore(Concat("OS Store Opening \n IAPID:", productID));
        AnalyticsMessage::Route(AnalyticsMessage::Type::StoreOpened,
                                AnalyticsMessage::IAPAnalytics{.UUID = uuid, .StoreItem = item});
        Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->PurchaseProduct(
            productID, Bind(this, &AccountStore::OnIapPurchaseSuccess), Bind(this, &AccountStore::OnIapPurchaseError));
        // A platform that never answers would hold every later purchase back, so the wait has an end.
        const double deadline = engine::Time::UnscaledElapsed() + PlatformPurchaseTimeoutSeconds;
        // Ends on a failure reason, a valid receipt or the deadline, whichever comes first. The
        // clock is the unscaled one, so a changed time scale does not stretch or stop the limit.
        co_await WaitWhile([&] {
            return m_PurchaseFailureReason == Reason::None && !m_IAPReceipt->isValid() &&
                   engine::Time::UnscaledElapsed() < deadline;
        });
        // With neither a reason nor a receipt, only the deadline can have ended the wait, so the
        // timeout is turned into an ordinary platform failure that the code below handles like the
        // others.
        if (m_PurchaseFailureReason == Reason::None && !m_IAPReceipt->isValid()) {
            m_PurchaseFailureReason = Reason::PlatformError;
            m_PurchaseFailureMessage = "The platform's purchase did not answer in time";
        }
        receipt = m_IAPReceipt->ID().value_or("");
        // Only a digest of the receipt goes into the log, and an empty text if there is none.
        const std::string digest = m_IAPReceipt->isValid() ? ReceiptDigest(receipt) : std::string();
        LogStore(Format("OS Store Closed \n IAPID:{0} \n Failure Reason: {1} \n Recipt:{2}", productID,
                        EnumName(m_PurchaseFailureReason), digest));
        // Analytics sends the receipt and the platform's token only as their digests.
        const std::string validReceipt = m_IAPReceipt->isValid() ? receipt : std::string();
        AnalyticsMessage::Route(AnalyticsMessage::Type::StoreRequest,
                                AnalyticsMessage::IAPStoreRequest{{.UUID = uuid, .StoreItem = item},
                                                                  validReceipt,
                                                                  m_PurchaseFailureReason,
                                                                  m_PurchaseFailureMessage.value_or("")});
        // A failed payment ends here, before anything is saved or sent to the server. A timeout
        // takes this way too.
        if (m_PurchaseFailureReason != Reason::None) {
            AnalyticsMessage::Route(
                AnalyticsMessage::Type::StoreReciptValidated,
                AnalyticsMessage::IAPStoreReciptValidated::CreateRecipt(
                    uuid, item, validReceipt, m_PurchaseFailureReason, m_PurchaseFailureMessage.value_or(""), ""));
            EndPurchase(
                onComplete,
                New<StorePurchaseResult>(item, m_PurchaseContext, m_PurchaseFailureReason, m_PurchaseFailureMessage),
                productID, TokenPurchaseFailure);
            co_return;
        }
        // Must come before the server is asked: from here until the server's answer, the record is
        // what lets a later session send the payment again. A grant or a refusal clears it.
        SavePendingPurchase(item->ID(), receipt, m_IAPProduct ? m_IAPProduct->TransactionID() : std::string());
        co_await ServerStep(item, receipt);
    }

    const std::string validReceipt = m_IAPReceipt->isValid() ? receipt : std::string();
    const std::string transactionID = m_IAPProduct ? m_IAPProduct->TransactionID() : std::string();
    AnalyticsMessage::Route(
        AnalyticsMessage::Type::StoreReciptValidated,
        AnalyticsMessage::IAPStoreReciptValidated::CreateRecipt(uuid, item, validReceipt, m_PurchaseFailureReason,
                                                                m_PurchaseFailureMessage.value_or(""), transactionID));
    // OnStorePurchaseError gives NetworkError for each kind of error, so the reason alone does not
    // show whether the payment is still open. The pending record does: a refusal by the server has
    // cleared it, while a lost connection has not, and only then is the player told that the
    // purchase is pending.
    if (m_PurchaseFailureReason != Reason::None) {
        // The player has paid; the pending record brings the items at the next session.
        if (!productID.empty() && m_PurchaseFailureReason == Reason::NetworkError && m_State->pending_purchase)
            StoreMenuUtility::ShowPurchasePending();
        EndPurchase(
            onComplete,
            New<StorePurchaseResult>(item, m_PurchaseContext, m_PurchaseFailureReason, m_PurchaseFailureMessage),
            productID, TokenPurchaseFailure);
        co_return;
    }
    if (!m_PurchaseTransaction) {
        FinalizePurchase();
        Core::DebugUtil::DevException(
            "Somehow completed a Purchase without assigning an error or result! This shouldn't be possible!");
        co_return;
    }
    // The dispensed rewards are announced before the caller's callback is called.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, m_PurchaseTransaction);
    const auto result = New<StorePurchaseResult>(item, m_PurchaseContext, m_PurchaseTransaction);
    try {
        if (onComplete) onComplete(result);
    } catch (...) {
        // A callback that throws must not leave the purchase open, or IsPurchaseInProgress would
        // refuse each later one. The exception then goes on its way.
        FinalizePurchase();
        throw;
    }
    AnalyticsMessage::Route(AnalyticsMessage::Type::StoreTransactionDone,
                            AnalyticsMessage::IAPStoreTransactionDone{{.UUID = uuid, .StoreItem = item}, validReceipt});
    // The callback has been called above, so none is passed here; passing it would report the
    // purchase twice.
    EndPurchase(nullptr, result, productID, TokenPurchaseSuccess);
}

// Sends the purchase and waits for one of its two handlers to write an outcome. There is no
// deadline of its own, so the wait relies on a failure reason or a transaction being set.
Routine AccountStore::ServerStep(Ref<StoreItemData> item, std::string receipt) {
    const Ref<AccountStore> self = this;
    std::string sentID;
    // The override is read only in a development build, and an id that the item table does not
    // know is reported and not used. The item itself stays the one that was chosen, also in the
    // analytics.
    if (std::string overrideID; IsDevelopmentBuild() && QuorDebugOptions::OverrideStoreItemID.IsStringSet(overrideID)) {
        if (StoreItemDB::Contains(overrideID)) {
            sentID = overrideID;
        } else {
            Core::DebugUtil::DevException(Concat("OverrideItemID ", overrideID, " is not a valid StoreItemDataID"));
        }
    }
    m_PurchaseRequest =
        New<PurchaseStoreItemRequest>(item, AnalyticsContextOf(m_PurchaseContext.Get()), receipt, sentID);
    m_PurchaseRequest->RequestResponse<PurchaseStoreItemRequest, PurchaseStoreItemResponse>(
        Bind(this, &AccountStore::OnStorePurchaseSuccess), Bind(this, &AccountStore::OnStorePurchaseError));
    co_await WaitUntil([&] { return m_PurchaseFailureReason != Reason::None || m_PurchaseTransaction; });
}

// The callback runs while the purchase fields are still set, and the clean-up follows. If the
// callback throws, the clean-up still happens, but the token message is not sent.
void AccountStore::EndPurchase(const PurchaseItemDelegate& onComplete, const Ref<StorePurchaseResult>& result,
                               std::string_view productID, std::string_view tokenID) {
    try {
        if (onComplete) onComplete(result);
    } catch (...) {
        FinalizePurchase();
        throw;
    }
    FinalizeIAPPurchase(productID, tokenID);
}

void AccountStore::FinalizeIAPPurchase(std::string_view productID, std::string_view tokenID) {
    FinalizePurchase();
    // The claim message is sent only for platform purchases. An item without a product id ends
    // with the clean-up alone.
    if (!productID.empty() && !tokenID.empty()) {
        AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                              AccountMessage::ClaimData(std::string(tokenID), 1));
    }
}

bool AccountStore::OnStorePurchaseSuccess(const Ref<PurchaseStoreItemRequest>& request,
                                          const Ref<PurchaseStoreItemResponse>& response) {
    const Ref<StoreItemData> item = request->StoreItem;
    if (!response->rewards) {
        Core::DebugUtil::Error(Concat("Didn't receive any rewards for purchase: ", item ? item->ID() : ""));
        return false;
    }
    // The request has been answered by now, so this override reaches the events built below and
    // not what was sent to the server.
    if (m_PurchaseContext && !m_PurchaseContext->OverrideTransactionID.empty())
        request->AnalyticsContext.OverrideTransactionID = m_PurchaseContext->OverrideTransactionID;

    // The purchase's GUID is attached only when a valid receipt exists, which marks the
    // transaction as one paid on the platform; otherwise the id is empty.
    const auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, item->ItemDispenser(),
                                  response->rewards->items, m_IAPReceipt->isValid() ? m_PurchaseGUID : std::string());
    if (m_PurchaseContext && m_PurchaseContext->OverrideTransactionAnalyticsContext)
        transaction->OverrideAnalyticsContext(m_PurchaseContext->OverrideTransactionAnalyticsContext);
    // The purchase's resource events name the menu that it was started from.
    const QuorRPC::Command::PurchaseAnalyticsContext& analytics = request->AnalyticsContext;
    transaction->ResourceAnalyticsContext = New<ResourceAnalyticsSpecialContext>(
        analytics.ContextUUID, analytics.Subcontext, analytics.OverrideTransactionID);
    // The server has granted the items, so the saved payment is settled and must not be sent again
    // at the next login.
    ClearPendingPurchase();
    ApplyPurchaseReply(*response);
    // This field is what ServerStep waits for. It is set after the reply has been applied, so the
    // coroutine goes on with the histories and item records already up to date.
    m_PurchaseTransaction = transaction;
    StoreMessage::Route(StoreMessage::Type::ItemPurchase,
                        StoreMessage::ItemPurchase{.Data = m_PurchasingItem,
                                                   .Context = m_PurchaseContext,
                                                   .Transaction = transaction,
                                                   .TotalSpent = response->updated.purchase_stats.cash_spent,
                                                   .LastSpent = response->updated.purchase_stats.last_spent});
    return true;
}

// Shared by a first sending and a repeated one. It stores the histories before the refresh, in the
// same order as TakeLogin, so that both paths leave the account in the same state.
void AccountStore::ApplyPurchaseReply(const PurchaseStoreItemResponse& response) {
    m_Internal->StorePurchaseHistories(response.updated.purchase_stats);
    HandleStoreItemRefresh(response.store_items);
    m_State->CashSpent = response.updated.purchase_stats.cash_spent;
}

// The message joins the code and the error type, for example "12: Server". Errors of other types
// leave the pending record in place, because the server may or may not have handled the purchase.
void AccountStore::OnStorePurchaseError(RPC::ErrorType errorType, int errorCode) {
    // A refusal is the server's answer: the purchase will not be granted, and is not sent again.
    if (errorType == RPC::ErrorType::Server) ClearPendingPurchase();
    m_PurchaseFailureMessage = Format("{0}: {1}", errorCode, EnumName(errorType));
    m_PurchaseFailureReason = Reason::NetworkError;
}

void AccountStore::OnIapPurchaseSuccess(const std::string& receipt, const Ref<HarnvikProduct>& product) {
    // The receipt and the transaction id are registered as secrets before the first log line that
    // follows, and the log itself gets only the digest.
    RPC::RememberSecret(receipt);
    if (product && !product->TransactionID().empty()) RPC::RememberSecret(product->TransactionID());
    LogStore(Concat("IAP Purchase Success \n reciept:", ReceiptDigest(receipt),
                    " \n id:", product ? product->DefinitionID() : std::string()));
    // A valid receipt ends the platform wait in PurchaseRoutine. The product may be null, in which
    // case the transaction id is taken as empty later on.
    m_IAPReceipt->SetID(receipt);
    m_IAPProduct = product;
}

// Writing a reason ends the platform wait. A cancellation by the player is kept apart from a
// platform error, so the caller can treat the two differently; without any details the reason is
// Unknown and carries a fixed message.
void AccountStore::OnIapPurchaseError(const std::string& productID,
                                      const Ref<Harnvik::QuorPurchaseFailureReason>& reason) {
    LogStore(Concat("IAP Purchase Failure \n id:", productID));
    if (reason) {
        m_PurchaseFailureMessage = reason->errorMessage;
        m_PurchaseFailureReason = reason->isUserCancelled ? Reason::UserCancelled : Reason::PlatformError;
        return;
    }
    LogStore("Failure reason is Unknown");
    m_PurchaseFailureReason = Reason::Unknown;
    m_PurchaseFailureMessage = Harnvik::IAPPurchaseManager::FIRST_PARTY_PURCHASE_ERROR;
}

// Returns the purchase fields to idle and can be called at any time, also when nothing runs. It
// does not touch the pending record, so stopping a purchase never forgets a payment. A new field
// that belongs to a running purchase has to be reset here as well.
void AccountStore::FinalizePurchase() {
    // The task is stopped before the fields are cleared, so that a waiting coroutine does not
    // continue on emptied fields.
    if (m_PurchaseTask) m_PurchaseTask->Stop();
    m_PurchasingItem = nullptr;
    m_PurchaseContext = nullptr;
    m_PurchaseFailureReason = Reason::None;
    m_PurchaseFailureMessage.reset();
    m_PurchaseTransaction = nullptr;
    m_PurchaseRequest = nullptr;
    m_PurchaseTask = nullptr;
    m_IAPReceipt->Clear();
    m_IAPProduct = nullptr;
    m_PurchaseGUID.clear();
    if (MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen<NetworkOverlayMenu>())
        MenuManager::Instance()->CloseMenu<NetworkOverlayMenu>();
}

// A paid purchase that has not been granted.

void AccountStore::SavePendingPurchase(const std::string& itemID, const std::string& receipt,
                                       const std::string& transactionID) {
    // There is one slot, and writing to it replaces what it held. Both the receipt and the
    // transaction id are protected before they reach the account state.
    m_State->pending_purchase = PendingStorePurchase{.store_item = itemID,
                                                     .receipt = engine::ProtectedStorage::Protect(receipt),
                                                     .transaction = engine::ProtectedStorage::Protect(transactionID)};
    // On disk before the request leaves, so that a kill after the payment loses nothing.
    ForceDirty("a paid purchase");
}

// Settles a payment in a fixed order: read the transaction id, drop the record, save to disk, then
// tell the platform. The id has to be read first, because it goes away with the record.
void AccountStore::ClearPendingPurchase() {
    if (!m_State->pending_purchase) return;
    const std::optional<std::string> transaction =
        engine::ProtectedStorage::Unprotect(m_State->pending_purchase->transaction);
    m_State->pending_purchase.reset();
    ForceDirty("a granted purchase");
    // The platform is told only if the id could be read and is not empty, and only if a purchase
    // manager exists already; none is created for this.
    if (transaction && !transaction->empty()) {
        if (const auto manager = Director::Get<Harnvik::IAPPurchaseManager>()) manager->FinishPurchase(*transaction);
    }
}

void AccountStore::OnUnfinishedPurchase(const std::string& receipt, const Ref<HarnvikProduct>& product) {
    // One paid purchase is kept at a time; the platform hands the others over again at the next start.
    if (m_State->pending_purchase || IsPurchaseInProgress() || !product) return;
    Ref<StoreItemData> item;
    // Both the normal and the sale product id are compared, because the sale under which the
    // player paid may be over by now. The first row in table order wins.
    for (const Ref<StoreItemData>& row : StoreItemDB::GetValues()) {
        if (row->IAPID() == product->DefinitionID() || row->SaleIAPID() == product->DefinitionID()) {
            item = row;
            break;
        }
    }
    // Without a matching item no record is saved and the platform is not told that the purchase is
    // finished.
    if (!item) {
        Core::DebugUtil::Error(Concat("[AccountStore] A paid purchase of ", product->DefinitionID(),
                                      " names no store item, so it cannot be granted"));
        return;
    }
    LogStore(Concat("The platform handed over an unfinished purchase of ", item->ID(), ", receipt ",
                    ReceiptDigest(receipt)));
    // The purchase is saved first and then sent from the saved record, so it follows the same path
    // as one left over from an earlier session.
    SavePendingPurchase(item->ID(), receipt, product->TransactionID());
    ResendPendingPurchase();
}

// Called after each login and after the platform hands over a purchase. It does nothing without a
// record, while an earlier repeat is unanswered, or while a normal purchase runs, whose own record
// could otherwise be sent twice.
void AccountStore::ResendPendingPurchase() {
    if (!m_State->pending_purchase || m_PendingResendInFlight || IsPurchaseInProgress()) return;
    const PendingStorePurchase pending = *m_State->pending_purchase;
    const std::optional<std::string> receipt = engine::ProtectedStorage::Unprotect(pending.receipt);
    Ref<StoreItemData> item;
    // The record is kept when it cannot be used: the problem is logged, and the next login tries
    // again.
    if (!receipt || !StoreItemDB::TryGet(pending.store_item, item)) {
        Core::DebugUtil::Error(Concat("[AccountStore] A paid purchase of ", pending.store_item,
                                      " cannot be sent again: its record is unreadable or its item is gone"));
        return;
    }
    RPC::RememberSecret(*receipt);
    LogStore(Concat("Sending again the paid purchase of ", item->ID(), ", receipt ", ReceiptDigest(*receipt)));
    // Both reply handlers lower this flag. If one did not, no later login could send the purchase
    // again.
    m_PendingResendInFlight = true;
    const auto command = New<PurchaseStoreItemRequest>(item, QuorRPC::Command::PurchaseAnalyticsContext{}, *receipt);
    // The first sending may have been granted, its answer lost with a killed launch.
    command->IsRepeat = true;
    command->RequestResponse<PurchaseStoreItemRequest, PurchaseStoreItemResponse>(
        Bind(this, &AccountStore::OnPendingPurchaseGranted), Bind(this, &AccountStore::OnPendingPurchaseError));
}

// No PurchaseRoutine is running here, so this handler applies the reply and sends the messages
// itself. The repeat does not use the purchase fields, which may by now belong to a new purchase.
bool AccountStore::OnPendingPurchaseGranted(const Ref<PurchaseStoreItemRequest>& request,
                                            const Ref<PurchaseStoreItemResponse>& response) {
    m_PendingResendInFlight = false;
    ClearPendingPurchase();
    ApplyPurchaseReply(*response);
    // The record has been cleared and the reply applied by this point; with no rewards there is
    // only nothing to announce.
    if (!response->rewards || response->rewards->items.empty()) return true;
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                       request->StoreItem->ItemDispenser(), response->rewards->items);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    StoreMessage::Route(StoreMessage::Type::ItemPurchase,
                        StoreMessage::ItemPurchase{.Data = request->StoreItem,
                                                   .Context = New<StorePurchaseContext>(),
                                                   .Transaction = transaction,
                                                   .TotalSpent = response->updated.purchase_stats.cash_spent,
                                                   .LastSpent = response->updated.purchase_stats.last_spent});
    return true;
}

void AccountStore::OnPendingPurchaseError(RPC::ErrorType errorType, int errorCode) {
    m_PendingResendInFlight = false;
    // An error of another type is no answer from the server, so the record stays and the next
    // login sends it again. A refusal of any code goes on to clear the record, which ends the
    // repeats.
    if (errorType != RPC::ErrorType::Server) return;
    if (errorCode == RPC::ServerErrorCodes::AccountConflict) {
        // Its transaction was applied already: the items come with the server's state.
        LogStore("The paid purchase that was sent again had been granted already");
    } else {
        Core::DebugUtil::Error("[AccountStore] The server refused a paid purchase that was sent again");
    }
    ClearPendingPurchase();
}

// The seam.

bool AccountStore::TryGetStoreItem(std::string_view id, Ref<StoreItemData>& item) const {
    // Asks the item table and not the server's records, so an item found here need not be on offer
    // now.
    return StoreItemDB::TryGet(id, item);
}

void AccountStore::HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                             const PurchaseDone& onSuccess, bool autoCloseSubMenu) {
    // This and the menu calls below are passed on to StoreMenuUtility, so code that holds only the
    // store service can use them. They change no purchase state in this class themselves.
    StoreMenuUtility::HandlePurchaseButtonClick(item, context, onSuccess, autoCloseSubMenu);
}

void AccountStore::OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                        const Ref<IResourceAnalyticsContext>& analyticsContext,
                                        const PurchaseDone& onPurchase) {
    StoreMenuUtility::OpenOneClickExchange(currencyID, amount, analyticsContext, onPurchase);
}

bool AccountStore::IsSubMenuShown() const {
    return StoreMenuUtility::IsSubMenuShown();
}

void AccountStore::CloseSubMenu() {
    StoreMenuUtility::CloseSubMenu();
}

void AccountStore::OpenStoreAt(const std::string& groupID) {
    StoreMenuUtility::OpenStoreAt(groupID);
}

void AccountStore::RefreshStoreMenuIfOnTop() {
    StoreMenuUtility::RefreshStoreMenuIfOnTop();
}
