/*
 * Turns rows that describe a choice of items into concrete IDs with quantity ranges. `GetItems`
 * empties the caller's map and passes it to the subclass, which only adds entries. The answer is
 * worked out on each call from the account's inventory, an ability roll or the gear table, so the
 * map can come back empty.
 */
#include "items/sets/filtered_item.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/ability_set.h"
#include "core/services/director.h"
#include "data/authoring/import_attributes.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/gear_data.h"

QUOR_REGISTER(FilteredItemData) {}

QUOR_REGISTER(FilteredItemDataMaxLimit) {
    QUOR_FIELDS(m_ItemID, m_MaxIncrement, m_MaxAllowedQuantity);
    QUOR_METHOD(ImportVariable01);
    // The defaults are the same constants that initialise the fields, so the import and a freshly
    // constructed row agree.
    QUOR_METHOD(ImportVariable02).Mark(Data::Import::DefaultArgument(Self::DefaultMaxIncrement));
    QUOR_METHOD(ImportVariable03).Mark(Data::Import::DefaultArgument(Self::DefaultMaxAllowedQuantity));
}

QUOR_REGISTER(FilteredItemDataAbilitySet) {
    QUOR_FIELDS(m_AbilitySetID);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(FilteredItemDataGear) {
    QUOR_FIELDS(m_Slot, m_Rarity, m_FilterID);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
    QUOR_METHOD(ImportVariable03);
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
    // The type is the end of a class name: "Gear" finds `FilteredItemDataGear`. Renaming a
    // subclass therefore breaks the rows that refer to it.
    return engine::TypeTable::Find("FilteredItemData" + type);
}

void FilteredItemDataMaxLimit::GetItemsInternal(ItemRanges& ids) const {
    // With a limit of 20 and an increment of 5, an account holding 10 gets 5, one holding 18 gets
    // 2, and one holding 20 or more gets no entry. The limit is widened to 64 bits before the
    // subtraction.
    const int64_t room = int64_t{m_MaxAllowedQuantity} - QuorAccount::Inventory()->GetKeyQuantity(m_ItemID);
    if (room >= 1) ids[m_ItemID] = MinMax(static_cast<float>(std::min<int64_t>(m_MaxIncrement, room)));
}

void FilteredItemDataAbilitySet::GetItemsInternal(ItemRanges& ids) const {
    // Another call may roll another ability, so a caller that needs one consistent answer should
    // keep the map.
    for (const Ref<AbilityData>& ability : Director::GetOrCreate<AbilityManager>()->Roll(m_AbilitySetID, 1, true))
        ids[ability->ID()] = MinMax(1);
}

void FilteredItemDataGear::GetItemsInternal(ItemRanges& ids) const {
    for (const Ref<GearData>& gear : GearDB::GetValues()) {
        if (m_Slot != GearSlot::None && gear->Slot() != m_Slot) continue;
        // Gear without a rarity passes only while the row leaves the rarity open. The three tests
        // must all pass, and a row with all of them open yields the whole gear table.
        if (!m_Rarity.empty() && (!gear->Rarity() || gear->Rarity()->ID() != m_Rarity)) continue;
        if (!m_FilterID.empty() && !gear->ContainsFilterID(m_FilterID)) continue;
        ids[gear->ID()] = MinMax(1);
    }
}

void FilteredItemDataGear::AddReferencedIDs(std::vector<std::string>& ids) const {
    ItemRanges passed;
    // Going through the same filter keeps the references in line with what `GetItems` returns.
    GetItemsInternal(passed);
    for (const auto& [id, range] : passed) ids.push_back(id);
}

std::string FilteredItemDataAbilitySet::OnDataValidate() {
    if (m_AbilitySetID.empty()) return "AbilitySetID cannot be empty";
    if (!AbilitySetDB::ContainsCollection(m_AbilitySetID))
        return Concat("Can't find AbilitySet: '", m_AbilitySetID, "'");
    return {};
}

std::string FilteredItemDataMaxLimit::OnDataValidate() {
    return KeyCatalog::CatalogContains(m_ItemID) ? "" : "Cannot find ItemData with ID: " + m_ItemID;
}

void FilteredItemDB::AddValidationDependencies(TypeList& dependencies) {
    // The ability set check looks up this table and the limit check looks up the key catalog, so a
    // new check that reads another table needs its entry here.
    dependencies.push_back(&TypeOf<AbilitySetDB>());
    dependencies.push_back(&TypeOf<GearDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
