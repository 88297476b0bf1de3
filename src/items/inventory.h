#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/containers.h"

/// Counts by item ID, in the order in which the IDs were first added. It carries holdings, costs and signed changes
/// alike, and in JSON it is a plain object.
class Inventory : public OrderedMap<std::string, int32_t> {
public:
    using Map = OrderedMap<std::string, int32_t>;

    Inventory() = default;
    Inventory(Map counts) : Map(std::move(counts)) {}
    /// A later pair for the same ID replaces the earlier one.
    Inventory(std::initializer_list<std::pair<std::string, int32_t>> counts) {
        for (const auto& [id, count] : counts) insert_or_assign(id, count);
    }

    // TODO(items): Contains, TryGetFirst, Combine, ToString and the views by definition.
};
