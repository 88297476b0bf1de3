#include "items/keys/item_source_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ItemSourceData) {
    QUOR_FIELDS(m_Category);
}

QUOR_REGISTER(ItemSourceDB) {}

Ref<ItemSourceData> ItemSourceData::Get(std::string_view id) {
    return ItemSourceDB::Get(id);
}
