/*
 * Registers the fields and checks of the debug loadout tables and resolves their text IDs to
 * catalog keys and gear slots.
 */
#include "debug/cheatmenu/account_debug_inventory_db.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/gear_data.h"

QUOR_REGISTER(AccountDebugInventoryData) {
    QUOR_FIELD(m_KeyID).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>());
    QUOR_FIELDS(m_DebugID, m_Quantity);
    // A blank slot passes the check, and EquippedSlot() answers it without asking the table.
    QUOR_FIELD(m_EquippedSlot).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(AccountDebugInventoryCollection) {
    QUOR_FIELDS(m_DebugID);
}

QUOR_REGISTER(AccountDebugInventoryDB) {
    // The cheat menu of a development build offers every test inventory.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<KeyData> AccountDebugInventoryData::KeyData() const {
    return KeyCatalog::GetFromCatalog(m_KeyID);
}

Ref<GearSlotData> AccountDebugInventoryData::EquippedSlot() const {
    return m_EquippedSlot.empty() ? nullptr : GearSlotDB::GetOrDefault(m_EquippedSlot);
}

void AccountDebugInventoryCollection::OnDataPostImport() {
    // The rows are grouped by this ID, so the first speaks for all. An empty collection keeps its
    // blank ID.
    if (Count() > 0) m_DebugID = (*this)[0]->DebugID();
}

void AccountDebugInventoryDB::AddValidationDependencies(TypeList& dependencies) {
    // The checks on the slot and key columns look into these tables, so both are named as
    // dependencies.
    dependencies.push_back(&TypeOf<GearSlotDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
