/*
 * Sums quantity ranges by item ID and converts between ranges and plain counts.
 */
#include "items/item_ranges.h"

#include "engine/base/numeric.h"

void AddRange(ItemRanges& ranges, const std::string& itemID, MinMax range) {
    MinMax& sum = ranges[itemID];
    // Adding 2 to 2 onto 1 to 3 gives 3 to 5.
    sum = sum + range;
}

void AddRanges(ItemRanges& ranges, const ItemRanges& more) {
    for (const auto& [id, range] : more) AddRange(ranges, id, range);
}

void AddExactRanges(ItemRanges& ranges, const Inventory& counts) {
    for (const auto& [id, count] : counts) AddRange(ranges, id, MinMax(static_cast<float>(count)));
}

void AddMinima(Inventory& counts, const ItemRanges& ranges) {
    // A lower end of 2.9 adds 2, and the upper end plays no part.
    for (const auto& [id, range] : ranges) counts.Increase(id, engine::ToInt64(range.Min()));
}
