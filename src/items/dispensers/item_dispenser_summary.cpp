/*
 * Lists, source by source, the quantities that a dispenser can give, along with its cost. The base
 * constructor fetches the dispenser row and the cost; each derived constructor then resolves its
 * content and adds entries through AddSource. The finished object can make its display summary,
 * which is built from the object itself. Probability summaries start again from the dispenser ID
 * and share none of the entries.
 */
#include "items/dispensers/item_dispenser_summary.h"

#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_probability_summary.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/item_service.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"

using engine::KeyNotFoundException;

namespace {

using RangesLease = CollectionPool<ItemRanges>::Lease;

// Lets each constructor below read fields of its own row kind without a null check, as a failed
// cast ends in an exception.
template <class T>
Ref<T> RequireKind(const Ref<ItemDispenserData>& dispenser, std::string_view kind) {
    if (Ref<T> row = Cast<T>(dispenser)) return row;
    throw engine::Exception(Concat("Dispenser is not of Type ", kind, ": ", dispenser->ID()));
}

} // namespace

const std::pair<std::string, MinMax>& ItemDispenserSummaryEntry::GetFirst() const {
    if (m_Items.empty()) throw engine::InvalidOperationException("Count is <= 0");
    return m_Items.front();
}

// On a miss the quantity is overwritten with zero, so the caller's earlier value never survives.
// The return value tells a missing item from one whose range is zero.
bool ItemDispenserSummaryEntry::TryGetQuantity(std::string_view itemID, MinMax& quantity) const {
    const MinMax* found = FindValue(m_Items, itemID);
    quantity = found ? *found : MinMax::Zero;
    return found != nullptr;
}

ItemDispenserSummary::ItemDispenserSummary(std::string_view dispenserID)
    : m_Dispenser(ItemDispenserDB::GetForSummary(dispenserID)) {
    // The result is ignored on purpose: a dispenser without a cost set is valid, and HasCost looks
    // at the inventory instead.
    ItemSetDB::TryGetItems(m_Dispenser->CostItemSetID(), m_Costs);
}

const std::string& ItemDispenserSummary::DispenserID() const {
    return m_Dispenser->ID();
}

void ItemDispenserSummary::AddSource(const Ref<IItemDispenserSource>& source, const ItemRanges& items) {
    // The set serves only to detect a source that is already present, whose later ranges are
    // dropped, not merged. The vector keeps the order of insertion, which GetEntry indexes.
    if (m_Sources.insert(source).second) m_Entries.emplace_back(source, items);
}

void ItemDispenserSummary::FlattenItems(ItemRanges& flattenedItems) const {
    flattenedItems.clear();
    for (const auto& entry : m_Entries) AddRanges(flattenedItems, entry.GetItems());
}

// Entries that give 1 to 3 and 2 to 4 of an item add up to 3. Sources that are not guaranteed
// count too, so this is a total over all entries and not the least that one use pays.
void ItemDispenserSummary::FlattenItemsToMinValue(Inventory& inventory) const {
    inventory.clear();
    for (const auto& entry : m_Entries) AddMinima(inventory, entry.GetItems());
}

ItemDispenserItemSummary::ItemDispenserItemSummary(std::string_view dispenserID) : ItemDispenserSummary(dispenserID) {
    const auto dispenser = RequireKind<ItemDispenserDataItem>(Dispenser(), "Item");
    Ref<ItemData> item;
    if (!KeyCatalog::TryGetFromCatalog(dispenser->ItemID(), item)) {
        throw KeyNotFoundException("ItemData not found: " + dispenser->ItemID());
    }
    const RangesLease items;
    // A fixed quantity is stored as a range with a single value, so that all dispenser kinds share
    // one entry format. MinMax is built from a float, hence the cast.
    AddRange(*items, item->ID(), MinMax(static_cast<float>(dispenser->Quantity())));
    AddSource(item, *items);
}

Ref<ItemDispenserDisplaySummary> ItemDispenserItemSummary::CreateDisplaySummary() const {
    return New<ItemDispenserDisplayItemSummary>(*this);
}

Ref<ItemDispenserProbabilitySummary> ItemDispenserItemSummary::CreateProbabilitySummary() const {
    return New<ItemDispenserProbabilityItemSummary>(DispenserID());
}

ItemDispenserSetSummary::ItemDispenserSetSummary(std::string_view dispenserID) : ItemDispenserSummary(dispenserID) {
    const auto dispenser = RequireKind<ItemDispenserDataSet>(Dispenser(), "Set");
    Ref<IItemSet> set;
    if (!ItemSetDB::TryGetItemSet(dispenser->SetID(), set)) {
        throw KeyNotFoundException("ItemSet collection not found: " + dispenser->SetID());
    }
    const CollectionPool<IItemSet::ItemsByRow>::Lease itemsByRow;
    set->GetItems(*itemsByRow);
    // The row itself acts as the source, which keeps the items of different rows in separate
    // entries.
    for (const auto& [row, items] : *itemsByRow) AddSource(row, items);
}

Ref<ItemDispenserDisplaySummary> ItemDispenserSetSummary::CreateDisplaySummary() const {
    return New<ItemDispenserDisplaySetSummary>(*this);
}

Ref<ItemDispenserProbabilitySummary> ItemDispenserSetSummary::CreateProbabilitySummary() const {
    return New<ItemDispenserProbabilitySetSummary>(DispenserID());
}

ItemDispenserTableSummary::ItemDispenserTableSummary(std::string_view dispenserID, bool enforceRequirements)
    : ItemDispenserSummary(dispenserID) {
    const auto dispenser = RequireKind<ItemDispenserDataTable>(Dispenser(), "Table");
    Ref<ItemTableDB::Collection> table;
    if (!ItemTableDB::TryGetCollection(dispenser->TableID(), table)) {
        throw KeyNotFoundException("Table collection not found: " + dispenser->TableID());
    }
    // Fetched once before the loop, so that all rows are judged by the same context. The service
    // is created here if it doesn't exist yet.
    const ItemTablePullContext context = Director::GetOrCreate<ItemService>()->GetItemTablePullContext();
    for (const auto& row : *table) {
        if (!row->IsEnabled()) continue;
        // Each row takes its own lease, because AddSource copies the ranges and nothing may carry
        // over to the next row.
        const RangesLease items;
        row->GetAllPossibleItems(context, *items, enforceRequirements);
        // A row may be enabled and still yield nothing in this context. Skipping it means that
        // each entry of a table summary has a first item, so GetFirst doesn't throw on it.
        if (!items->empty()) AddSource(row, *items);
    }
}

Ref<ItemDispenserDisplaySummary> ItemDispenserTableSummary::CreateDisplaySummary() const {
    return New<ItemDispenserDisplayTableSummary>(*this);
}

// Unlike the constructor, this needs the service to exist already. The context is read anew at the
// time of the call, and enforceRequirements plays no part in the chances.
Ref<ItemDispenserProbabilitySummary> ItemDispenserTableSummary::CreateProbabilitySummary() const {
    const auto service = Director::Get<ItemService>();
    if (!service) throw engine::InvalidOperationException("ItemService does not exist!");
    return New<ItemDispenserProbabilityTableSummary>(DispenserID(), service->GetItemTablePullContext());
}

// The instance must not be null, as its dispenser ID is read before anything else. The dispenser
// is looked up again by that ID, so its row must still be found.
ItemDispenserDataResultInstanceSummary::ItemDispenserDataResultInstanceSummary(
    const Ref<ItemDispenserDataResultInstance>& instance)
    : ItemDispenserSummary(instance->DispenserID()), m_Instance(instance) {
    const RangesLease items;
    for (const auto& [source, counts] : instance->GetSources()) {
        // One lease serves the whole loop. Without the clear, the items of earlier sources would
        // show up under later ones.
        items->clear();
        AddExactRanges(*items, counts);
        AddSource(source, *items);
    }
}

// Rolled loot uses the table display whatever kind of dispenser it came from.
Ref<ItemDispenserDisplaySummary> ItemDispenserDataResultInstanceSummary::CreateDisplaySummary() const {
    return New<ItemDispenserDisplayTableSummary>(*this);
}

Ref<ItemDispenserProbabilitySummary> ItemDispenserDataResultInstanceSummary::CreateProbabilitySummary() const {
    throw engine::NotSupportedException("Loot that is already rolled has no probabilities");
}
