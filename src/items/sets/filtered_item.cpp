#include "items/sets/filtered_item.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "data/authoring/import_attributes.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(FilteredItemData) {}

QUOR_REGISTER(FilteredItemDataMaxLimit) {
    QUOR_FIELDS(m_ItemID, m_MaxIncrement, m_MaxAllowedQuantity);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02).Mark(Data::Import::DefaultArgument(Self::DefaultMaxIncrement));
    QUOR_METHOD(ImportVariable03).Mark(Data::Import::DefaultArgument(Self::DefaultMaxAllowedQuantity));
}

QUOR_REGISTER(FilteredItemDB) {}

void FilteredItemData::GetItems(ItemRanges& ids) const {
    ids.clear();
    GetItemsInternal(ids);
}

void FilteredItemData::GetItemsInternal(ItemRanges&) const {
    throw engine::NotSupportedException("Derived classes must implement this");
}

const engine::Type* FilteredItemData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("FilteredItemData" + type);
}

void FilteredItemDataMaxLimit::GetItemsInternal(ItemRanges& ids) const {
    const int64_t room = int64_t{m_MaxAllowedQuantity} - QuorAccount::Inventory()->GetKeyQuantity(m_ItemID);
    if (room >= 1) ids[m_ItemID] = MinMax(static_cast<float>(std::min<int64_t>(m_MaxIncrement, room)));
}

std::string FilteredItemDataMaxLimit::OnDataValidate() {
    return KeyCatalog::CatalogContains(m_ItemID) ? "" : "Cannot find ItemData with ID: " + m_ItemID;
}

void FilteredItemDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
