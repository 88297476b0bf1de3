#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "core/pools/collection_pool.h"
#include "engine/base/containers.h"
#include "engine/base/ref.h"

class ItemData;
class KeyData;

/// Counts by item ID, in the order in which the IDs were first added. It carries holdings, costs and signed changes
/// alike, and in JSON it is a plain object. Sums stop at the limits of a count.
class Inventory : public OrderedMap<std::string, int32_t> {
public:
    using Map = OrderedMap<std::string, int32_t>;
    using Entry = std::pair<std::string, int32_t>;
    /// Definitions with their counts.
    template <class T>
    using View = std::vector<std::pair<Ref<T>, int32_t>>;

    Inventory() = default;
    explicit Inventory(size_t capacity) { reserve(capacity); }
    Inventory(Map counts) : Map(std::move(counts)) {}
    /// A later pair for the same ID replaces the earlier one.
    explicit Inventory(std::span<const Entry> counts);
    Inventory(std::initializer_list<Entry> counts) : Inventory(std::span(counts.begin(), counts.size())) {}

    /// 0 for an ID without an entry.
    int32_t Quantity(std::string_view id) const;
    /// Whether each count of `other` is reached here. An ID without an entry fails whatever its count.
    bool Contains(const Inventory& other) const;
    bool TryGetFirst(Entry& pair) const;

    /// Adds to the count of an ID, which gets an entry if it has none.
    void Increase(const std::string& id, int64_t amount);
    Inventory& Combine(const Inventory& other);

    /// The entries with a count of at least 1 whose definition is a `T`.
    template <class T>
    View<T> Data() const {
        View<T> view;
        for (const auto& [id, count] : *this) {
            if (Ref<T> row = count >= 1 ? Cast<T>(FindDefinition(id)) : nullptr) view.emplace_back(row, count);
        }
        return view;
    }
    View<KeyData> GetKeyData() const;
    View<ItemData> GetItemData() const;

    std::string ToString() const;

private:
    static Ref<Object> FindDefinition(std::string_view id);
};

/// For scratch inventories only: `InventoryPool::Lease scratch;`
using InventoryPool = CollectionPool<Inventory>;
