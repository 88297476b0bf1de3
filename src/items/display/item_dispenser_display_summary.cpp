/*
 * Builds the list of tiles for a dispenser's summary, with one constructor for each kind of
 * dispenser. Single items and sets make tiles straight from item definitions, while tables let the
 * rows of a display group pick among the sources. Tiles keep the order in which they were added,
 * and lookups by source or guarantee scan that list. Data that can't be resolved throws out of the
 * constructor, so no half-built summary is left.
 */
#include "items/display/item_dispenser_display_summary.h"

#include "core/pools/collection_pool.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_data.h"
#include "items/display/item_tooltips.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"

using engine::Exception;
using engine::KeyNotFoundException;

namespace {

using UnclaimedSources = ListPool<const ItemDispenserSummaryEntry*>::Lease;

// Accepts just the two summary kinds that stem from a table, and checks this before the lookup.
// The definition is needed because the display group and table IDs are read from it, not from the
// summary.
Ref<ItemDispenserDataTable> TableDispenserOf(const ItemDispenserSummary& summary) {
    if (!dynamic_cast<const ItemDispenserTableSummary*>(&summary) &&
        !dynamic_cast<const ItemDispenserDataResultInstanceSummary*>(&summary)) {
        throw Exception(Format("Unsupported {0} type: {1}", "ItemDispenserSummary", summary.GetType().Name()));
    }
    const std::string& id = summary.DispenserID();
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(id);
    if (!dispenser) throw KeyNotFoundException(Concat("ItemDispenser ", id, " does not exist"));
    if (auto table = Cast<ItemDispenserDataTable>(dispenser)) return table;
    throw Exception(Concat("ItemDispenser ", id, " is not an ItemDispenserDataTable"));
}

Ref<ItemDispenserDisplaySummaryEntry> ClaimFirstSource(const ItemDispenserDisplayData& row,
                                                       const UnclaimedSources& sources) {
    // Sources are the outer loop, so their order counts before that of the rows inside a group
    // reference: an early source accepted by the group's last row beats a later one accepted by
    // its first.
    for (auto source = sources->begin(); source != sources->end(); ++source) {
        if (auto entry = row.TryGetDisplayEntry(**source)) {
            // Erasing makes the iterator invalid, which is fine only because the function returns
            // at once.
            sources->erase(source);
            return entry;
        }
    }
    return nullptr;
}

} // namespace

// The tooltip is built from the member VisData, as the parameter has already been moved from. This
// relies on VisData being declared before TooltipData in the class.
ItemDispenserDisplaySummaryEntry::ItemDispenserDisplaySummaryEntry(Ref<IItemDispenserSource> source,
                                                                   Ref<IItemVisData> visData, MinMax quantity,
                                                                   Ref<ItemDispenserDisplayEntryWidget> overrideWidget,
                                                                   Ref<Object> extraData)
    : Source(std::move(source)),
      VisData(std::move(visData)),
      TooltipData(New<VisDataToolTip>(VisData)),
      Quantity(quantity),
      OverrideWidget(std::move(overrideWidget)),
      ExtraData(std::move(extraData)) {}

bool ItemDispenserDisplaySummaryEntry::IsGuaranteed() const {
    return Source->IsGuaranteed();
}

int ItemDispenserDisplaySummary::GetGuaranteedCount() const {
    return static_cast<int>(std::ranges::count_if(m_Entries, Guaranteed{true}));
}

bool ItemDispenserDisplaySummary::TryGetEntryBySource(const Ref<IItemDispenserSource>& source,
                                                      Ref<Entry>& entry) const {
    const auto found = std::ranges::find_if(m_Entries, [&](const Ref<Entry>& tile) { return tile->Source == source; });
    // The result is cleared on a miss, so the caller's old entry doesn't survive. If several tiles
    // share a source, the first is returned.
    entry = found != m_Entries.end() ? *found : nullptr;
    return !entry.IsEmpty();
}

void ItemDispenserDisplaySummary::AddEntry(const Ref<IItemDispenserSource>& source, const Ref<IItemVisData>& visData,
                                           MinMax quantity, const Ref<ItemDispenserDisplayEntryWidget>& overrideWidget,
                                           const Ref<Object>& extraData) {
    m_Entries.push_back(New<Entry>(source, visData, quantity, overrideWidget, extraData));
}

ItemDispenserDisplayItemSummary::ItemDispenserDisplayItemSummary(const ItemDispenserItemSummary& summary) {
    if (summary.Count() != 1) {
        throw Exception(Format("ItemDispenserDisplayItemSummary::ctor(): received a non-1 count: {0}, {1}",
                               summary.Count(), summary.DispenserID()));
    }
    const auto& [itemID, range] = summary.GetEntry(0).GetFirst();
    Ref<ItemData> item;
    if (!KeyCatalog::TryGetFromCatalog(itemID, item)) throw KeyNotFoundException("Can't find ItemData: " + itemID);
    // The item is both the source and the look of its tile, so IsGuaranteed asks the item itself.
    AddEntry(item, item, range);
}

ItemDispenserDisplaySetSummary::ItemDispenserDisplaySetSummary(const ItemDispenserSetSummary& summary) {
    // A pooled map that goes back when the lease ends, so nothing may keep a reference into it
    // after this constructor.
    const CollectionPool<ItemRanges>::Lease totals;
    summary.FlattenItems(*totals);
    for (const auto& [itemID, range] : *totals) {
        Ref<KeyData> key;
        if (!KeyCatalog::TryGetFromCatalog(itemID, key)) throw KeyNotFoundException("Can't find KeyData: " + itemID);
        // A key that the catalog knows but that is no ItemData is skipped quietly; only an unknown
        // ID throws above.
        if (const auto item = Cast<ItemData>(key)) AddEntry(item, item, range);
    }
}

ItemDispenserDisplayTableSummary::ItemDispenserDisplayTableSummary(const ItemDispenserSummary& summary) {
    const Ref<ItemDispenserDataTable> dispenser = TableDispenserOf(summary);
    Ref<ItemDispenserDisplayDB::Collection> group;
    if (!ItemDispenserDisplayDB::TryGetCollection(dispenser->DisplayGroupID(), group)) {
        throw Exception("No ItemTableDisplay Group: " + dispenser->DisplayGroupID());
    }

    const UnclaimedSources sources;
    // The list holds pointers, so claiming a source shortens this list and leaves the summary
    // unchanged.
    for (const auto& source : summary.GetEntries()) sources->push_back(&source);
    // Each row takes at most one source, so row order matters. With sources A, B, C, a first row
    // that accepts only B and a second that accepts anything give the tiles B, A, and C is left
    // over. Swapped, the open row takes A and the other B.
    for (const auto& row : *group) {
        if (auto entry = ClaimFirstSource(*row, sources)) {
            m_Entries.push_back(std::move(entry));
        } else if (row->RequiresUI()) {
            throw Exception(
                Concat("ItemDispenserDisplay ", row->ID(),
                       " requires UI but a suitable entry couldn't be found in ItemTable: ", dispenser->TableID()));
        }
    }
}
