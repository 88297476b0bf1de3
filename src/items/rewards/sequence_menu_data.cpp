/*
 * Filters a record's entries; if an ID repeats, its last positive count replaces the earlier ones
 * instead of adding up.
 */
#include "items/rewards/sequence_menu_data.h"

#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"

Inventory SequenceMenuData::FilterInput(std::span<const ::Inventory::Entry> items) {
    ::Inventory known;
    for (const auto& [id, count] : items) {
        if (count > 0 && KeyCatalog::CatalogContains<ItemData>(id)) known[id] = count;
    }
    return known;
}
