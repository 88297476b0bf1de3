#pragma once

#include <string>

#include "core/util/min_max.h"
#include "items/inventory.h"

/// Quantity ranges by item ID.
using ItemRanges = OrderedMap<std::string, MinMax>;
/// Chances from 0 to 1 by item ID.
using ItemChances = OrderedMap<std::string, float>;

/// Adds end by end; an item without an entry starts from zero.
void AddRange(ItemRanges& ranges, const std::string& itemID, MinMax range);
void AddRanges(ItemRanges& ranges, const ItemRanges& more);
/// Adds each count as a range of exactly that much.
void AddExactRanges(ItemRanges& ranges, const Inventory& counts);
/// Adds the lower end of each range, cut to a whole number.
void AddMinima(Inventory& counts, const ItemRanges& ranges);
