/*
 * Registers the generator table's fields and rules for loading and validation, and resolves a
 * row's item or an item's row.
 */
#include "items/generators/item_generator_data.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"

QUOR_ENUM(ItemGeneratorDataType, Online, Offline);

QUOR_REGISTER(ItemGeneratorData) {
    QUOR_FIELDS(m_PeriodSecs);
    // Validation checks that the item ID exists in the key catalog, which is why the table names
    // that catalog as a dependency below.
    QUOR_FIELD(m_ItemID).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>());
    QUOR_FIELDS(m_Quantity, m_Max, m_Type);
}

QUOR_REGISTER(ItemGeneratorDB) {
    // Every generator runs for every account.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<KeyData> ItemGeneratorData::Item() const {
    return KeyCatalog::GetFromCatalog(m_ItemID);
}

// Scans in table order, so the first of several rows for an item wins. Without a match, row
// becomes null.
bool ItemGeneratorDB::TryGetForItem(std::string_view itemID, Ref<ItemGeneratorData>& row) {
    const auto& rows = GetValues();
    const auto found = std::ranges::find_if(rows, [&](const auto& candidate) { return candidate->ItemID() == itemID; });
    row = found == rows.end() ? nullptr : *found;
    return !row.IsEmpty();
}

void ItemGeneratorDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
