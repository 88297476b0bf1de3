/*
 * Builds a map from item ID to the chance that a dispenser gives that item, which the lookups then
 * read. The base constructor fetches the dispenser row; a derived constructor then checks its
 * kind, resolves the item, set or table that it names, and fills the map through AddEntry. Items
 * and sets get a chance of 1, while table chances are worked out by ItemTable for the given pull
 * context.
 */
#include "items/dispensers/item_dispenser_probability_summary.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table.h"
#include "items/sets/item_set.h"

using engine::KeyNotFoundException;

namespace {

// A row of another kind makes the cast come out null, which is turned into an exception here, so
// callers can dereference the result at once.
template <class T>
Ref<T> RequireType(const Ref<ItemDispenserData>& dispenser, std::string_view type) {
    if (Ref<T> row = Cast<T>(dispenser)) return row;
    throw engine::InvalidOperationException(Concat("Dispenser ", dispenser->ID(), " must be of type ", type));
}

} // namespace

ItemDispenserProbabilitySummary::ItemDispenserProbabilitySummary(std::string_view dispenserID)
    : m_Dispenser(ItemDispenserDB::GetForSummary(dispenserID)) {}

const std::string& ItemDispenserProbabilitySummary::DispenserID() const {
    return m_Dispenser->ID();
}

ItemChances ItemDispenserProbabilitySummary::FilterProbabilities(const ProbabilityFilterDelegate& filter) const {
    if (!filter) throw engine::ArgumentNullException("filter");
    ItemChances accepted;
    for (const auto& entry : m_Probabilities) {
        if (filter(entry.first)) accepted.insert(entry);
    }
    return accepted;
}

float ItemDispenserProbabilitySummary::GetProbability(std::string_view itemID) const {
    const float* probability = FindValue(m_Probabilities, itemID);
    return probability ? *probability : 0;
}

ItemDispenserProbabilityItemSummary::ItemDispenserProbabilityItemSummary(std::string_view dispenserID)
    : ItemDispenserProbabilitySummary(dispenserID) {
    const std::string itemID = RequireType<ItemDispenserDataItem>(Dispenser(), "Item")->ItemID();
    if (!KeyCatalog::CatalogContains<ItemData>(itemID)) {
        throw KeyNotFoundException("Can't find ItemData with Key: " + itemID);
    }
    AddEntry(itemID, 1);
}

ItemDispenserProbabilitySetSummary::ItemDispenserProbabilitySetSummary(std::string_view dispenserID)
    : ItemDispenserProbabilitySummary(dispenserID) {
    const std::string setID = RequireType<ItemDispenserDataSet>(Dispenser(), "Set")->SetID();
    const InventoryPool::Lease items;
    if (!ItemSetDB::TryGetItems(setID, *items)) throw KeyNotFoundException("Can't find ItemSet with Key: " + setID);
    // Only the item's ID is used. A set that holds three of an item still records a chance of 1,
    // not 3.
    for (const auto& item : *items) AddEntry(item.first, 1);
}

ItemDispenserProbabilityTableSummary::ItemDispenserProbabilityTableSummary(std::string_view dispenserID,
                                                                           const ItemTablePullContext& context)
    : ItemDispenserProbabilitySummary(dispenserID) {
    const std::string tableID = RequireType<ItemDispenserDataTable>(Dispenser(), "Table")->TableID();
    if (!ItemTableDB::ContainsCollection(tableID))
        throw KeyNotFoundException("Can't find ItemTable with ID: " + tableID);

    const CollectionPool<ItemChances>::Lease chances;
    ItemTable(tableID).GetProbabilities(context, *chances);
    // AddEntry copies each chance into this object's own map, since the leased one is given up
    // when the constructor ends.
    for (const auto& [itemID, chance] : *chances) AddEntry(itemID, chance);
}
