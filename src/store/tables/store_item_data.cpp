/*
 * Resolves the IDs in a store item row to rows of other tables, and checks and indexes the item
 * table. After import a row derives its product ID and ad flag from the rows it names, while its
 * getters look linked rows up again at each call. The table builds two lookups from its own rows:
 * from a buy-again item to the item that offers it, and from a platform product ID to a catalogue
 * entry. The static queries read them through the live table and report failure when there is
 * none.
 */
#include "store/tables/store_item_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "store/purchases/store_service.h"
#include "store/tables/iap_product_data.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_requirement_data.h"
#include "store/tables/store_item_visuals.h"

QUOR_ENUM(StoreItemData::RequirementType, Polling, Trigger);

QUOR_REGISTER(StoreItemData) {
    QUOR_FIELDS(m_IsEnabled, m_StoreGroupID, m_ItemLayout, m_RowLayoutID, m_ItemGroupID, m_ItemGroupPriority,
                m_RequirementType, m_RequirementID, m_ItemDispenserID, m_IAPProductID, m_IAPID, m_IsAd, m_CronID,
                m_TriggerDuration, m_SaleItemDispenserID, m_SaleIAPID, m_SaleCronID, m_PrePhasePeriod, m_PurchaseLimit,
                m_LimitRefreshPeriod, m_BadgeID, m_ExtraVisID, m_OverrideScheduleTimerLoc, m_OverridePurchaseLimitLoc,
                m_RarityVisData, m_DisplayAtPurchaseLimit, m_InvertPurchaseCountDisplay, m_ShowBuyAgainButton,
                m_BuyAgainStoreItemID, m_CoolDownDuration);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(StoreItemDB) {
    // The store offers every item, each in its group.
    type.Mark(EveryRowReachedAttribute{});
}

namespace {

// The outcome of TryGet is dropped, so callers learn of a missing row only from a null result and
// must test for it.
template <class TDB>
Ref<typename TDB::DataRow> TryGetRow(std::string_view id) {
    Ref<typename TDB::DataRow> row;
    TDB::TryGet(id, row);
    return row;
}

/// A dispenser that pays out of a loot table shows no contents of its own, so the item needs its own picture.
std::string RequireVisForTable(std::string_view field, const std::string& dispenserID, const std::string& visID) {
    const Ref<ItemDispenserData> dispenser = TryGetRow<ItemDispenserDB>(dispenserID);
    if (!Is<ItemDispenserDataTable>(dispenser.Get()) || StoreItemVisDB::Contains(visID)) return {};
    return Concat(field, " ", dispenserID,
                  " references an ItemTable but no ExtraVis is assigned. This is not allowed.");
}

} // namespace

// This and the next three look up a fixed ID at each call, so the constants in the header have to
// match the IDs in the table.
Ref<StoreItemData> StoreItemData::DailyFreeChest() {
    return StoreItemDB::Get(DailyFreeChestID);
}

Ref<StoreItemData> StoreItemData::DailyAdChest() {
    return StoreItemDB::Get(DailyAdChestID);
}

Ref<StoreItemData> StoreItemData::HourlyFreeCoins() {
    return StoreItemDB::Get(HourlyFreeCoinsID);
}

Ref<StoreItemData> StoreItemData::MaterialPack() {
    return StoreItemDB::Get(MaterialPackID);
}

// Uses Get rather than TryGetRow, unlike the links below, because a tab is mandatory:
// OnDataValidate rejects a row whose StoreGroupID is not in the table.
Ref<StoreGroupData> StoreItemData::StoreGroup() const {
    return StoreGroupDB::Get(m_StoreGroupID);
}

Ref<StoreRowLayoutData> StoreItemData::RowLayout() const {
    return TryGetRow<StoreRowLayoutDB>(m_RowLayoutID);
}

Ref<ItemDispenserData> StoreItemData::ItemDispenser() const {
    return TryGetRow<ItemDispenserDB>(m_ItemDispenserID);
}

Ref<CronData> StoreItemData::Cron() const {
    return TryGetRow<CronDB>(m_CronID);
}

Ref<ItemDispenserData> StoreItemData::SaleItemDispenser() const {
    return TryGetRow<ItemDispenserDB>(m_SaleItemDispenserID);
}

Ref<CronData> StoreItemData::SaleCron() const {
    return TryGetRow<CronDB>(m_SaleCronID);
}

Ref<StoreItemBadgeData> StoreItemData::Badge() const {
    return TryGetRow<StoreItemBadgeDB>(m_BadgeID);
}

Ref<StoreItemVisData> StoreItemData::ExtraVis() const {
    return TryGetRow<StoreItemVisDB>(m_ExtraVisID);
}

Ref<StoreItemRarityVisData> StoreItemData::RarityVisData() const {
    return TryGetRow<StoreItemRarityVisDB>(m_RarityVisData);
}

bool StoreItemData::AllowNewBadge() const {
    const Ref<StoreGroupData> group = StoreGroup();
    return group && group->AllowNewBadges();
}

// The result says whether the button is shown, not whether the named row was found.
bool StoreItemData::ShowBuyAgainButton(Ref<StoreItemData>& item) const {
    item = nullptr;
    if (!m_ShowBuyAgainButton) return false;
    // The store looks its items up in this table; a test's store may hold rows of its own.
    const Ref<StoreService> store = StoreService::Instance();
    const bool found =
        store ? store->TryGetStoreItem(m_BuyAgainStoreItemID, item) : StoreItemDB::TryGet(m_BuyAgainStoreItemID, item);
    // A missing or empty ID falls back to this item, so that a true result comes with an item to
    // buy. The cast is needed because the method is const and the out parameter refers to a
    // non-const item.
    if (!found || m_BuyAgainStoreItemID.empty()) item = Ref<StoreItemData>(const_cast<StoreItemData*>(this));
    return true;
}

int StoreItemData::GetItemOrder(const Ref<StoreItemData>& item) {
    return StoreItemDB::IndexOf(item);
}

void StoreItemData::OnDataPostImport() {
    // m_IAPProductID is the key of a product row, and the platform's own ID is read from that row.
    // If there is no such row, m_IAPID keeps the value it had.
    if (Ref<IAPProductData> product; !m_IAPProductID.empty() && IAPProductDB::TryGet(m_IAPProductID, product))
        m_IAPID = product->IAPID();
    // Cleared first, so that a row whose dispenser cannot be found does not keep an earlier true.
    m_IsAd = false;
    std::string adKey;
    // Only the outcome of TryGetAdKey matters here; the key itself is dropped.
    if (const Ref<ItemDispenserData> dispenser = TryGetRow<ItemDispenserDB>(m_ItemDispenserID))
        m_IsAd = dispenser->TryGetAdKey(adKey);
}

// Stops at the first problem and returns its message, so a row with several shows them one at a
// time; an empty string means that the row passed.
std::string StoreItemData::OnDataValidate() {
    if (!StoreGroupDB::Contains(m_StoreGroupID))
        return Concat("StoreGroupData does not contain StoreGroupID ", m_StoreGroupID);
    if (!m_BuyAgainStoreItemID.empty() && !StoreItemDB::Contains(m_BuyAgainStoreItemID))
        return Concat("StoreItemData does not contain BuyAgainStoreItemID ", m_BuyAgainStoreItemID);
    if (!m_RequirementID.empty() && !StoreItemRequirementDB::ContainsRowOrGroup(m_RequirementID))
        return Concat("Can't find StoreItemRequirement Data or Group: ", m_RequirementID);
    // SaleItemDispenser() is null for an unknown ID as well as an empty one, so this catches both.
    // The reverse is allowed: a sale dispenser needs no SaleIAPID.
    if (!m_SaleIAPID.empty() && !SaleItemDispenser()) return "Has a SaleIAPID but no SaleItemDispenser.";
    if (auto error = RequireVisForTable("ItemDispenserID", m_ItemDispenserID, m_ExtraVisID); !error.empty())
        return error;
    if (auto error = RequireVisForTable("SaleItemDispenserID", m_SaleItemDispenserID, m_ExtraVisID); !error.empty())
        return error;
    if (m_PrePhasePeriod < 0) return "PrePhasePeriod must be >= 0";
    if (m_PurchaseLimit < 0) return "PurchaseLimit must be >= 0";
    if (m_LimitRefreshPeriod < 0) return "LimitRefreshPeriod must be >= 0";
    // A limit of 0 means none is set, which leaves a refresh period nothing to reset: limit 0 with
    // period 3600 fails, while limit 3 with period 0 passes.
    if (m_PurchaseLimit < 1 && m_LimitRefreshPeriod != 0)
        return "Has a LimitRefreshPeriod without a PurchaseLimit. This is not allowed.";
    // The duration and the requirement type must agree. A Trigger row with duration 0 fails, as
    // does a Polling row with 60; only a Polling row may name a cron.
    if (m_RequirementType == RequirementType::Trigger) {
        if (m_TriggerDuration <= 0) return "TriggerDuration must be > 0 when RequirementType is Trigger";
        if (!m_CronID.empty()) return "Cron ID must be empty when RequirementType is Trigger";
    } else if (m_TriggerDuration != 0) {
        return "TriggerDuration must be 0 (or empty) when RequirementType is Polling";
    }
    if (m_CoolDownDuration < 0) return "CoolDownDuration must be >= 0";
    return {};
}

bool StoreItemDB::TryGetBuyAgainRootItem(std::string_view buyAgainItemID, Ref<StoreItemData>& rootItem) {
    const StoreItemDB* table = Live();
    const Ref<StoreItemData>* found = table ? FindValue(table->m_BuyAgainRootItems, buyAgainItemID) : nullptr;
    // A failed lookup clears the out parameter, unlike TryGetCatalogData below, which leaves the
    // caller's entry as it was.
    rootItem = found ? *found : nullptr;
    return found != nullptr;
}

bool StoreItemDB::TryGetCatalogData(std::string_view productID, ServerData& entry) {
    const StoreItemDB* table = Live();
    const ServerData* found = table ? FindValue(table->m_CatalogDataCache, productID) : nullptr;
    if (found) entry = *found;
    return found != nullptr;
}

// Reads the rows and not the cache, so repeats stay in. If one item names X and sale product Y,
// and another names X, this returns three entries where the cache holds two.
std::vector<StoreItemDB::ServerData> StoreItemDB::CatalogData() {
    std::vector<ServerData> entries;
    for (const Ref<StoreItemData>& row : GetValues()) {
        if (!row->IAPID().empty()) entries.push_back({.ID = row->IAPID()});
        if (!row->SaleIAPID().empty()) entries.push_back({.ID = row->SaleIAPID()});
    }
    return entries;
}

void StoreItemDB::AddValidationDependencies(TypeList& dependencies) {
    // These are tables that item rows refer to by ID. A check in OnDataValidate that reads a
    // further table needs its type added here.
    for (const engine::Type* type :
         {&TypeOf<ItemDispenserDB>(), &TypeOf<CronDB>(), &TypeOf<StoreItemVisDB>(), &TypeOf<StoreGroupDB>(),
          &TypeOf<IAPProductDB>(), &TypeOf<StoreItemBadgeDB>(), &TypeOf<StoreItemRarityVisDB>(),
          &TypeOf<StoreRowLayoutDB>(), &TypeOf<StoreItemRequirementDB>()})
        dependencies.push_back(type);
}

void StoreItemDB::OnInitialize() {
    m_BuyAgainRootItems.clear();
    // From this table's own rows: the live tables may be others while this one is being built.
    for (const Ref<StoreItemData>& row : m_List) {
        const std::string& buyAgainID = row->BuyAgainStoreItemID();
        // Items that offer themselves again, or an ID that this table lacks, get no entry. The
        // first row wins when several offer the same item. The link is one step long: if A offers
        // B and B offers C, the root of C is B, not A.
        if (row->HasBuyAgainButton() && ContainsKey(buyAgainID) && buyAgainID != row->ID())
            m_BuyAgainRootItems.try_emplace(buyAgainID, row);
    }
    FillCatalogCache();
}

void StoreItemDB::OnPostProcess(const RawTableData&) {
    FillCatalogCache();
}

void StoreItemDB::FillCatalogCache() {
    // Both OnInitialize and OnPostProcess call this, and the first call that finds a product fills
    // the cache. Later calls then change nothing, so the cache, unlike the buy-again lookup, is
    // not rebuilt when the table is initialized again.
    if (!m_CatalogDataCache.empty()) return;
    for (const Ref<StoreItemData>& row : m_List) {
        for (const std::string& productID : {row->IAPID(), row->SaleIAPID()}) {
            // try_emplace keeps a single entry for a product that several rows name, or that one
            // row uses for both its regular and its sale price.
            if (!productID.empty()) m_CatalogDataCache.try_emplace(productID, ServerData{.ID = productID});
        }
    }
}
