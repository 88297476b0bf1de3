/*
 * Looks up item source rows by name, either directly or with an error text for generators.
 */
#include "items/keys/item_source_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ItemSourceData) {
    QUOR_FIELDS(m_Category);
}

QUOR_REGISTER(ItemSourceDB) {}

Ref<ItemSourceData> ItemSourceData::Get(std::string_view id) {
    return ItemSourceDB::Get(id);
}

// On success error is left as it was, so callers must go by the return value.
bool ItemSourceDB::TryGetForGeneration(std::string_view name, Ref<ItemSourceData>& source, std::string& error) {
    if (TryGet(name, source)) return true;
    error = Concat("ItemSource '", name, "' does not exist in ItemSourceData");
    return false;
}
