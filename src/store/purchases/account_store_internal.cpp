/*
 * Answers questions about buying store items by joining the server's records to the table rows,
 * keyed by item ID. A refresh enters through UpdateStore, which hands the map to the account's
 * state and then rebuilds m_Items; purchase times arrive separately through
 * StorePurchaseHistories. Rules that need an item's record read it through TryGetItem, where a
 * by-passed record hides the server's, while the item lists walk m_Items alone. Answers are worked
 * out afresh at each call, so those that depend on time change as the clock moves.
 */
#include "store/purchases/account_store_internal.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/scene/time.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_db_provider.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_data.h"

namespace {

// The sort is stable, so groups of equal priority keep the order in which the provider gave them.
void SortByPriority(std::vector<Ref<StoreGroupData>>& groups) {
    std::ranges::stable_sort(groups, [](const Ref<StoreGroupData>& a, const Ref<StoreGroupData>& b) {
        return a->Priority() > b->Priority();
    });
}

} // namespace

AccountStoreInternal::AccountStoreInternal(Ref<StoreAccountStateData> data, Ref<IStoreItemProvider> storeItemProvider)
    : m_Data(std::move(data)), m_StoreItemProvider(std::move(storeItemProvider)) {
    // The members are tested because the parameters have already been moved from. Later methods
    // dereference both without a check.
    if (!m_Data) throw engine::ArgumentNullException("data");
    if (!m_StoreItemProvider) throw engine::ArgumentNullException("storeItemProvider");
}

// Tests the argument before moving it, so a null throws and leaves the old state in place.
// By-passes come from the new state from here on, while m_Items and the purchase times stay as
// they were.
void AccountStoreInternal::SetData(Ref<StoreAccountStateData> data) {
    if (!data) throw engine::ArgumentNullException("data");
    m_Data = std::move(data);
}

void AccountStoreInternal::UpdateStore(const std::optional<StoreItemsServer>& items) {
    m_Data->HandleServerResponse(items);
    UpdateItems(items);
}

void AccountStoreInternal::UpdateItems(const std::optional<StoreItemsServer>& items) {
    // An absent map keeps the old records, although UpdateStore has by then emptied the stored
    // periods. A map that is present but empty clears the records too.
    if (!items) return;
    m_Items.clear();
    for (const auto& [id, record] : *items) {
        Ref<StoreItemData> row;
        if (m_StoreItemProvider->TryGetItem(id, row)) {
            m_Items[id] = Entry{.Item = row, .Record = record};
        } else {
            Core::DebugUtil::Warning(Concat("[AccountStore] The server sent a record of an unknown store item: ", id));
        }
    }
}

// Copies the record out, so a caller's changes do not reach the store. A by-pass answers even for
// an item that m_Items lacks. On false, "record" is left as the caller passed it.
bool AccountStoreInternal::TryGetItem(const StoreItemData& item, StoreItemServer& record) const {
    if (const StoreItemServer* bypass = m_Data->TryGetByPassedItem(item.ID())) {
        record = *bypass;
        return true;
    }
    const Entry* entry = FindValue(m_Items, item.ID());
    if (entry) record = entry->Record;
    return entry != nullptr;
}

// Looks in m_Items alone, so a by-pass is neither returned nor changed. The pointer leads into the
// map and must not be kept across UpdateItems or ClearItems, which drop the entries.
StoreItemServer* AccountStoreInternal::FindServerRecord(const StoreItemData& item) {
    Entry* entry = FindValue(m_Items, item.ID());
    return entry ? &entry->Record : nullptr;
}

// Replaces the whole history, so an item missing from the new stats is no longer in cooldown.
void AccountStoreInternal::StorePurchaseHistories(const PurchaseStats& stats) {
    m_PurchaseHistories.clear();
    for (const auto& [id, latest] : stats.store_items) m_PurchaseHistories[id] = latest.ts;
}

std::vector<std::string> AccountStoreInternal::GetBypassedItems() const {
    return m_Data->GetBypassedItems();
}

std::vector<Ref<StoreItemData>> AccountStoreInternal::GetAllItems() const {
    std::vector<Ref<StoreItemData>> rows;
    for (const auto& entry : m_Items) rows.push_back(entry.second.Item);
    return rows;
}

// The returned reference is the caller's own "record", filled in, and lives only as long as that
// variable.
const StoreItemServer& AccountStoreInternal::RequireRecord(const StoreItemData& item, StoreItemServer& record) const {
    if (!TryGetItem(item, record)) throw StoreItemNotFoundException(item.ID());
    return record;
}

// Both ends count: with start 100 and end 200, the times 100 and 200 are inside and 201 is not.
bool AccountStoreInternal::IsInPeriod(const StoreItemServer& record, int64_t now) const {
    return record.start <= now && now <= record.end;
}

// A missing record means no. The limit matters only when above zero and the period only for a
// scheduled item, where on_sale picks the cron that is looked at. A scheduled item with start 0
// and end 0 is refused, since the present lies past its end. Whether the player can pay is not
// tested here.
bool AccountStoreInternal::IsItemPurchasable(const StoreItemData& item) const {
    StoreItemServer record;
    if (!TryGetItem(item, record) || !record.available || !record.reqs_met) return false;
    if (item.PurchaseLimit() > 0 && GetRemainingPurchases(item) < 1) return false;
    const bool onSale = record.on_sale;
    if (IsItemScheduled(item, onSale) && !IsInPeriod(record, Chrono::UtcNowTimestamp())) return false;
    return !IsItemInCooldown(item);
}

bool AccountStoreInternal::IsItemAvailable(const StoreItemData& item) const {
    StoreItemServer record;
    return TryGetItem(item, record) && record.available;
}

bool AccountStoreInternal::AreRequirementsMet(const StoreItemData& item) const {
    StoreItemServer record;
    return TryGetItem(item, record) && record.reqs_met;
}

bool AccountStoreInternal::IsItemPurchaseLimited(const StoreItemData& item) const {
    StoreItemServer record;
    // Called for its exception when the item has no record; the record's content is not used.
    RequireRecord(item, record);
    return item.PurchaseLimit() > 0;
}

bool AccountStoreInternal::IsPurchaseLimitReached(const StoreItemData& item) const {
    return IsItemPurchaseLimited(item) && GetRemainingPurchases(item) < 1;
}

bool AccountStoreInternal::IsItemPurchaseLimitRefreshable(const StoreItemData& item) const {
    return IsItemPurchaseLimited(item) && item.LimitRefreshPeriod() > 0;
}

DateTime AccountStoreInternal::GetPurchaseLimitRefreshTime(const StoreItemData& item) const {
    StoreItemServer record;
    // The first test throws for an item without a record, and the second fetches the record whose
    // start is needed below. A limit that does not refresh gives the maximum date.
    if (!IsItemPurchaseLimitRefreshable(item) || !TryGetItem(item, record)) return DateTime::MaxValue();
    return Chrono::GetNextUtcAlignedTimeSlice(item.LimitRefreshTimeSpan(), record.StartDateTime());
}

TimeSpan AccountStoreInternal::GetRemainingPurchaseLimitRefreshTime(const StoreItemData& item) const {
    return GetPurchaseLimitRefreshTime(item) - Chrono::UtcNow();
}

// No record gives 0 and no limit gives the largest int32_t. The subtraction runs in 64 bits so
// that it cannot overflow. A limit of 3 with 5 purchases gives -2, which is why callers test for
// less than 1 and not for 0.
int32_t AccountStoreInternal::GetRemainingPurchases(const StoreItemData& item) const {
    StoreItemServer record;
    if (!TryGetItem(item, record)) return 0;
    if (item.PurchaseLimit() < 1) return std::numeric_limits<int32_t>::max();
    return engine::Saturate<int32_t>(int64_t{item.PurchaseLimit()} - record.purchases);
}

int32_t AccountStoreInternal::GetPurchaseCount(const StoreItemData& item) const {
    StoreItemServer record;
    return TryGetItem(item, record) ? record.purchases : 0;
}

bool AccountStoreInternal::IsItemInCooldown(const StoreItemData& item) const {
    if (item.CoolDownDuration() < 1) return false;
    const int64_t* latest = FindValue(m_PurchaseHistories, item.ID());
    // The last second still counts: bought at 1000 with a duration of 60, the item is in cooldown
    // at 1060 and free at 1061. No server record is needed.
    return latest && Chrono::UtcNowTimestamp() <= *latest + item.CoolDownDuration();
}

TimeSpan AccountStoreInternal::GetItemRemainingCooldown(const StoreItemData& item) const {
    StoreItemServer record;
    const int64_t* latest = FindValue(m_PurchaseHistories, item.ID());
    if (item.CoolDownDuration() < 0 || !TryGetItem(item, record) || !latest || *latest <= 0) return TimeSpan::Zero();
    // Bought at 1000 with a duration of 60, an item has 15 seconds left at 1045; from 1060 on the
    // clamp below gives zero.
    const int64_t left = *latest + item.CoolDownDuration() - Chrono::UtcNowTimestamp();
    return TimeSpan::FromSeconds(static_cast<double>(std::max<int64_t>(0, left)));
}

// Scheduled means having the cron that matches "onSale", or a record with both start and end set.
// A sale cron alone therefore does not count while the item is off sale.
bool AccountStoreInternal::IsItemScheduled(const StoreItemData& item, bool onSale) const {
    StoreItemServer record;
    if (!TryGetItem(item, record)) return false;
    const bool hasCron = onSale ? item.SaleCron() != nullptr : item.Cron() != nullptr;
    return hasCron || (record.start > 0 && record.end > 0);
}

bool AccountStoreInternal::IsItemInScheduledRange(const StoreItemData& item) const {
    StoreItemServer record;
    return TryGetItem(item, record) &&
           IsInPeriod(record, Chrono::DateTimeToTimestamp(DateTime(engine::Time::UtcNow())));
}

// The time is written even on failure, as the minimum date, so the return value has to be checked.
bool AccountStoreInternal::TryGetScheduledStartTime(const StoreItemData& item, DateTime& time) const {
    StoreItemServer record;
    const bool found = TryGetItem(item, record);
    time = found ? record.StartDateTime() : DateTime::MinValue();
    return found;
}

bool AccountStoreInternal::TryGetScheduledEndTime(const StoreItemData& item, DateTime& time) const {
    StoreItemServer record;
    const bool found = TryGetItem(item, record);
    time = found ? record.EndDateTime() : DateTime::MinValue();
    return found;
}

bool AccountStoreInternal::TryGetRemainingScheduledTime(const StoreItemData& item, TimeSpan& span) const {
    StoreItemServer record;
    const bool found = TryGetItem(item, record);
    // Not clamped, so the span turns negative once the end has passed.
    span = found ? record.EndDateTime() - Chrono::UtcNow() : TimeSpan::Zero();
    return found;
}

// A null item gives false, but an item without a record throws in IsItemPurchaseLimited. Whether
// the limit has been reached is not tested.
bool AccountStoreInternal::IsPurchaseLimitedItemDisplayable(const Ref<StoreItemData>& item) const {
    if (!item || !IsItemPurchaseLimited(*item)) return false;
    StoreItemServer record;
    const bool found = TryGetItem(*item, record);
    if (!IsItemPurchaseLimitRefreshable(*item) && !IsItemScheduled(*item, found && record.on_sale)) return false;
    if (!found || !record.reqs_met) return false;
    if (!item->ItemGroupID().empty()) {
        for (const Ref<StoreItemData>& other : GetAllItemsByStoreGroup(*item->StoreGroup())) {
            if (other->ItemGroupPriority() > item->ItemGroupPriority() && IsItemPurchasable(*other)) return false;
        }
    }
    return item->DisplayAtPurchaseLimit();
}

std::vector<Ref<StoreItemData>> AccountStoreInternal::GetPurchaseableItems() const {
    std::vector<Ref<StoreItemData>> rows;
    for (const auto& entry : m_Items) {
        if (IsItemPurchasable(*entry.second.Item)) rows.push_back(entry.second.Item);
    }
    return rows;
}

std::vector<Ref<StoreItemData>> AccountStoreInternal::GetPurchasableItemsByGroup(const StoreGroupData& group) const {
    std::vector<Ref<StoreItemData>> rows;
    for (const Ref<StoreItemData>& row : GetPurchaseableItems()) {
        // Groups are compared by address, so "group" must be the very object that the rows refer
        // to, not a copy.
        if (row->StoreGroup().Get() == &group) rows.push_back(row);
    }
    return rows;
}

std::vector<Ref<StoreItemData>> AccountStoreInternal::GetAllItemsByStoreGroup(const StoreGroupData& group) const {
    std::vector<Ref<StoreItemData>> rows;
    for (const auto& entry : m_Items) {
        if (entry.second.Item->StoreGroup().Get() == &group) rows.push_back(entry.second.Item);
    }
    return rows;
}

std::vector<Ref<StoreItemData>> AccountStoreInternal::GetAllItemsInItemGroup(const StoreItemData& item) const {
    std::vector<Ref<StoreItemData>> rows;
    // Without this, all items that have no item group would count as members of one group.
    if (item.ItemGroupID().empty()) return rows;
    for (const auto& entry : m_Items) {
        const Ref<StoreItemData>& other = entry.second.Item;
        if (other->ID() != item.ID() && other->ItemGroupID() == item.ItemGroupID()) rows.push_back(other);
    }
    return rows;
}

void AccountStoreInternal::GetAllGroups(std::vector<Ref<StoreGroupData>>& groups) const {
    groups = m_StoreItemProvider->GetEnabledGroups();
    SortByPriority(groups);
}

void AccountStoreInternal::GetGroup(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const {
    m_StoreItemProvider->GetGroupsByID(groupID, groups);
    SortByPriority(groups);
}
