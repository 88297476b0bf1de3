/*
 * Defines the rows that a new account starts with and picks the version to hand out. Each row
 * names its collection by its version number, and a collection takes its own number from its first
 * row after import, so it must hold one.
 */
#include "account/account_init_inventory.h"

#include <ranges>

#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/gear_data.h"

QUOR_REGISTER(AccountInitInventoryData) {
    QUOR_FIELDS(m_VersionNum);
    QUOR_FIELD(m_KeyID).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>());
    QUOR_FIELDS(m_Quantity);
    QUOR_FIELD(m_EquippedSlot).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(AccountInitInventoryCollection) {
    // A new account is given every row.
    type.Mark(EveryRowReachedAttribute{});
    QUOR_FIELDS(m_VersionNum);
}

QUOR_REGISTER(AccountInitInventoryDB) {}

Ref<KeyData> AccountInitInventoryData::GetKeyData() const {
    return KeyCatalog::GetFromCatalog(m_KeyID);
}

Ref<GearSlotData> AccountInitInventoryData::EquippedSlot() const {
    return GearSlotDB::GetOrDefault(m_EquippedSlot);
}

// Rebuilds the text in a mutable member so that a reference can be returned: version 3 gives "3".
const std::string& AccountInitInventoryData::CollectionID() const {
    m_CollectionID = std::to_string(m_VersionNum);
    return m_CollectionID;
}

void AccountInitInventoryCollection::OnDataPostImport() {
    m_VersionNum = (*this)[0]->VersionNum();
}

// Walks from the back, so the order of the collections decides and not the largest number:
// versions 1, 3, 2 in that order yield 2. A collection numbered with the lowest int is passed
// over.
Ref<AccountInitInventoryCollection> AccountInitInventoryDB::GetLatestVersion() {
    for (const auto& collection : GetCollections() | std::views::reverse) {
        if (collection->VersionNum() != std::numeric_limits<int>::min()) return collection;
    }
    throw engine::NullReferenceException(
        "AccountInitInventoryDB.GetLatestVersion() These should always be at least one valid version");
}

void AccountInitInventoryDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
