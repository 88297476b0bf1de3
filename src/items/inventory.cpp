/*
 * Keeps item counts in an ordered map and adds signed changes to them without wrapping around.
 * Combine goes through Increase, so both share the same limits. The typed views start from the
 * catalog row that FindDefinition gets for an ID.
 */
#include "items/inventory.h"

#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"

Inventory::Inventory(std::span<const Entry> counts) {
    for (const auto& [id, count] : counts) insert_or_assign(id, count);
}

int32_t Inventory::Quantity(std::string_view id) const {
    const int32_t* count = FindValue(*this, id);
    return count ? *count : 0;
}

bool Inventory::Contains(const Inventory& other) const {
    return std::all_of(other.begin(), other.end(), [this](const Entry& wanted) {
        // A wanted count of 0 or below still needs an entry here, so a missing ID is told apart
        // from a held count of 0.
        const int32_t* held = FindValue(*this, wanted.first);
        return held && *held >= wanted.second;
    });
}

bool Inventory::TryGetFirst(Entry& pair) const {
    pair = empty() ? Entry() : front();
    return !empty();
}

void Inventory::Increase(const std::string& id, int64_t amount) {
    // A new ID starts at 0, and an entry whose count falls back to 0 stays in the map.
    int32_t& count = (*this)[id];
    // The sum is made in 64 bits and then cut to 32, so 2147483647 plus 1 stays 2147483647.
    count = engine::Saturate<int32_t>(engine::SaturatingAdd(amount, count));
}

Inventory& Inventory::Combine(const Inventory& other) {
    for (const auto& [id, count] : other) Increase(id, count);
    return *this;
}

Inventory::View<KeyData> Inventory::GetKeyData() const {
    return Data<KeyData>();
}

Inventory::View<ItemData> Inventory::GetItemData() const {
    return Data<ItemData>();
}

Ref<Object> Inventory::FindDefinition(std::string_view id) {
    Ref<KeyData> row;
    KeyCatalog::TryGetFromCatalog(id, row);
    return row;
}

std::string Inventory::ToString() const {
    constexpr size_t mostEntriesOnOneLine = 3;
    const std::string_view separator = size() <= mostEntriesOnOneLine ? "" : "\n";
    std::string text = Concat("{", separator);
    for (const auto& [id, count] : *this) text += Concat(" { ", id, ", ", count, " }", separator);
    return text + " }";
}
