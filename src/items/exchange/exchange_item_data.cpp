/*
 * Looks up the rows that turn one item into another, does their arithmetic and checks their data.
 * The item-pair lookups all end in one scan of the table: the hard-currency lookup fixes the in
 * item, the soft-currency one the out item, and the inventory lookup repeats the hard one for each
 * entry. Prices round up and yields round down, so a player never gets a fraction of an item. The
 * factories at the end pack a chosen row and its quantity into the request that the item service
 * receives.
 */
#include "items/exchange/exchange_item_data.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(ItemExchangeKeyData) {}
QUOR_REGISTER(ItemExchangeKeyDB) {}

QUOR_REGISTER(ExchangeItemData) {
    QUOR_FIELDS(m_InItemID, m_OutItemID, m_InToOutRatio, m_ExchangeItemKeyID, m_MaxInAmount,
                m_InAlternativeTooltipTitle, m_InAlternativeTooltipDescription, m_OutAlternativeTooltipTitle,
                m_OutAlternativeTooltipDescription);
}

QUOR_REGISTER(ExchangeItemDB) {
    // Found by their two items: a cost that falls short offers the gem exchange of what is missing, and a trade the
    // exchange of its item.
    type.Mark(EveryRowReachedAttribute{});
}

// The columns are written out by hand, so a new field of the row reaches the server only once it
// is added here as well as to the registered fields.
std::string ExchangeItemDB::OnSerializeServerJson() {
    engine::Json rows = engine::Json::Array();
    for (const auto& row : CastRows<ExchangeItemData>(Rows())) {
        rows.Append(engine::Json::Object({{"ID", row->ID()},
                                          {"InItemID", row->InItemID()},
                                          {"OutItemID", row->OutItemID()},
                                          {"InToOutRatio", row->InToOutRatio()},
                                          {"ExchangeItemKeyID", row->ExchangeItemKeyID()},
                                          {"MaxInAmount", row->MaxInAmount()}}));
    }
    return rows.Dump(2);
}

namespace {

// The result of the lookup is dropped, so a null item is the only sign that the ID was not found.
// Callers have to test for it, as the exchange popup does before it reads the name.
Ref<ItemData> FindItem(std::string_view id) {
    Ref<ItemData> item;
    KeyCatalog::TryGetFromCatalog(id, item);
    return item;
}

} // namespace

Ref<ExchangeItemData> ExchangeItemData::HardToDailyDashPrev() {
    return ExchangeItemDB::GetOrDefault(HardToDailyDashPrevID);
}

Ref<ExchangeItemData> ExchangeItemData::DailyDashPrevToDailyDash() {
    return ExchangeItemDB::GetOrDefault(DailyDashPrevToDailyDashID);
}

Ref<ItemData> ExchangeItemData::InItem() const {
    return FindItem(m_InItemID);
}

Ref<ItemData> ExchangeItemData::OutItem() const {
    return FindItem(m_OutItemID);
}

// Divides by the ratio and rounds up, since rounding down would give too few. At a ratio of 2.5, 6
// out items need 6 / 2.5 = 2.4, so 3 in items. The ratio must be above 0, which validation checks;
// an unset row holds 0.
int32_t ExchangeItemData::CalculateNeededInQuantity(int32_t neededOut) const {
    return engine::DecimalRatio(m_InToOutRatio).CeilDividing(neededOut);
}

// Not the exact inverse of the needed quantity: at a ratio of 2.5, 3 in items give 7.5, rounded
// down to 7, although 3 was also the price for only 6.
int32_t ExchangeItemData::CalculateOutQuantity(int32_t in) const {
    return engine::DecimalRatio(m_InToOutRatio).FloorTimes(in);
}

// Stops at the first problem and returns its text; an empty string means that the row passed.
std::string ExchangeItemData::OnDataValidate() {
    if (!KeyCatalog::CatalogContains<ItemData>(m_InItemID)) return "Invalid item id: " + m_InItemID;
    if (!KeyCatalog::CatalogContains<ItemData>(m_OutItemID)) return "Invalid item id: " + m_OutItemID;
    if (m_InItemID == m_OutItemID) return "In and Out ID's must be different";
    // Written as a negated comparison so that NaN fails too: every comparison with NaN is false,
    // and a test for <= 0 would let it through.
    if (!(m_InToOutRatio > 0)) return "InToOutRatio must be > 0";
    return {};
}

bool ExchangeItemDB::IsCurrencyExchangable(std::string_view itemInID) {
    // A blank ID would otherwise match a row whose in item was left blank.
    if (itemInID.empty()) return false;
    return std::ranges::any_of(GetValues(), [&](const auto& row) { return row->InItemID() == itemInID; });
}

bool ExchangeItemDB::TryGetCurrencyExchange(std::string_view itemInID, std::string_view itemOutID,
                                            Ref<ExchangeItemData>& exchangeItemData) {
    // Cleared before any return, so a failed lookup never leaves the caller with the row of an
    // earlier one.
    exchangeItemData = nullptr;
    if (itemInID.empty() || itemOutID.empty()) return false;
    // If several rows join the same two items, the first in table order wins. Validation rules
    // such duplicates out only where hard currency is the in item.
    for (const Ref<ExchangeItemData>& row : GetValues()) {
        if (row->InItemID() == itemInID && row->OutItemID() == itemOutID) {
            exchangeItemData = row;
            return true;
        }
    }
    return false;
}

bool ExchangeItemDB::TryGetHardCurrencyExchange(std::string_view itemOutID, Ref<ExchangeItemData>& exchangeItemData) {
    return TryGetCurrencyExchange(CurrencyData::HardID, itemOutID, exchangeItemData);
}

// Runs the other way from the hard-currency lookup: the given item is the one spent, and soft
// currency is what comes out.
bool ExchangeItemDB::TryGetSoftCurrencyExchange(std::string_view itemInID, Ref<ExchangeItemData>& exchangeItemData) {
    return TryGetCurrencyExchange(itemInID, CurrencyData::SoftID, exchangeItemData);
}

// Items without a hard-currency row are skipped, so true means that at least one can be bought,
// not all. With three items of which two have a row, the map gets two entries and the result is
// true; a caller that needs all of them must compare the sizes. Each count is still in out items
// and becomes a price only through CalculateNeededInQuantity.
bool ExchangeItemDB::TryGetHardCurrencyExchanges(const Inventory& inventory,
                                                 OrderedMap<Ref<ExchangeItemData>, int32_t>& exchangableItems) {
    exchangableItems.clear();
    for (const auto& [id, count] : inventory) {
        if (Ref<ExchangeItemData> row; TryGetHardCurrencyExchange(id, row)) exchangableItems[row] = count;
    }
    return !exchangableItems.empty();
}

// The row checks look their item IDs up in the key catalog, so the catalog's own dependencies are
// added to this table's.
void ExchangeItemDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Guards the hard-currency lookup, which returns a single row per out item: a second row for the
// same item would never be offered. Rows from hard currency to two different items pass, and rows
// with another in item are ignored.
std::string ExchangeItemDB::OnDataValidate() {
    std::vector<std::string_view> boughtWithHard;
    for (const Ref<ExchangeItemData>& row : GetValues()) {
        if (row->InItemID() != CurrencyData::HardID) continue;
        if (std::ranges::find(boughtWithHard, row->OutItemID()) != boughtWithHard.end()) {
            return Concat("OutItemID ", row->ID(), " can only have one exchange with InItemID ", CurrencyData::HardID);
        }
        boughtWithHard.push_back(row->OutItemID());
    }
    return {};
}

// The last three strings share a type, so swapped arguments still compile; keep the order of UUID,
// transaction, source.
ExchangeItemContext ExchangeItemContext::CreateItemExchangeContext(Ref<::ExchangeItemData> row,
                                                                   Ref<IResourceAnalyticsContext> source,
                                                                   int32_t neededQuantity, std::string uuid,
                                                                   std::string overrideTransactionID,
                                                                   std::string overrideSourceID) {
    // Designated initializers have to follow the order in which the struct declares its fields.
    // TransactionIAPID is left out here and stays empty, which is how a plain exchange differs
    // from one tied to a store purchase.
    return {.ExchangeItemData = std::move(row),
            .NeededQuantity = neededQuantity,
            .UUID = std::move(uuid),
            .OverrideTransactionID = std::move(overrideTransactionID),
            .OverrideSourceID = std::move(overrideSourceID),
            .Source = std::move(source)};
}

ExchangeItemContext ExchangeItemContext::CreateIAPItemExchangeContext(
    Ref<::ExchangeItemData> row, Ref<IResourceAnalyticsContext> source, int32_t neededQuantity, std::string uuid,
    std::string overrideTransactionID, std::string overrideSourceID, std::string transactionIAPID) {
    ExchangeItemContext context =
        CreateItemExchangeContext(std::move(row), std::move(source), neededQuantity, std::move(uuid),
                                  std::move(overrideTransactionID), std::move(overrideSourceID));
    context.TransactionIAPID = std::move(transactionIAPID);
    return context;
}
