/*
 * Holds the consumable tables and generates the rows that make a consumable usable. The data
 * sources read ConsumableDB and derive three rows from each consumable: an active key, a cost set
 * and a dispenser that links the two. The rows find each other by ID alone, through suffixes added
 * to the consumable's ID, so OnDataPostImport has to run before the active keys and dispensers are
 * generated. Descriptions and tooltip values come from the linked ability and its stat row.
 */
#include "items/consumables/consumable_data.h"

#include <algorithm>

#include "core/localization/text_arguments.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/keys/item_source_data.h"
#include "store/tables/store_item_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(ConsumableStatData) {}
QUOR_REGISTER(ConsumableStatDB) {}
QUOR_REGISTER(ConsumableAbilityData) {}
QUOR_REGISTER(ConsumableAbilityDB) {}

QUOR_REGISTER(ConsumableData) {
    QUOR_FIELDS(m_Duration, m_AbilityID, m_ActiveID, m_ActivateDispenserID, m_StoreItem, m_ConsumableType,
                m_BattleTypes);
    // Each of these three appends to the same m_BattleTypes list. If none is called the list stays
    // empty, which IsOfferedFor takes as every battle type.
    QUOR_METHOD(ImportBattleType01);
    QUOR_METHOD(ImportBattleType02);
    QUOR_METHOD(ImportBattleType03);
}

QUOR_REGISTER(ConsumableDB) {
    // The consumables popup lists every consumable.
    type.Mark(EveryRowReachedAttribute{});
}

QUOR_REGISTER(ConsumableActiveData) {
    QUOR_FIELDS(m_ConsumableID);
}

QUOR_REGISTER(ConsumableActiveDB) {}
QUOR_REGISTER(ConsumableActiveDataSource) {}
QUOR_REGISTER(ConsumableActivateDispenserDataSource) {}
QUOR_REGISTER(ConsumableActivateCostDataSource) {}

Ref<ConsumableStatData> ConsumableAbilityData::Stats() const {
    return ConsumableStatDB::Get(m_ID);
}

std::string ConsumableAbilityData::OnDataValidate() {
    Ref<ConsumableStatData> stats;
    // A missing stat row ends the validation here, so the base checks run only once the pair is
    // complete.
    if (!ConsumableStatDB::TryGet(m_ID, stats)) return "Must have Stat Data with the same ID";
    return BaseAbilityData::OnDataValidate();
}

void ConsumableAbilityDB::AddValidationDependencies(TypeList& dependencies) {
    // OnDataValidate looks up stat rows, so their table is named as a dependency.
    dependencies.push_back(&TypeOf<ConsumableStatDB>());
}

bool ConsumableData::IsOfferedFor(BattleContext::BattleType type) const {
    return m_BattleTypes.empty() || std::ranges::find(m_BattleTypes, type) != m_BattleTypes.end();
}

Ref<ConsumableAbilityData> ConsumableData::GetConsumableAbilityData() const {
    return ConsumableAbilityDB::GetOrDefault(m_AbilityID);
}

bool ConsumableData::TryGetAbility(Ref<ConsumableAbilityData>& ability) const {
    // `ability` is overwritten even on failure, so a caller can't keep an earlier value by passing
    // it in.
    ability = GetConsumableAbilityData();
    return !ability.IsEmpty();
}

Ref<ItemDispenserData> ConsumableData::ActivateDispenser() const {
    // The ID is set by OnDataPostImport, and the row under it is made by
    // ConsumableActivateDispenserDataSource.
    return ItemDispenserDB::Get(m_ActivateDispenserID);
}

std::string ConsumableData::DescriptionLoc() const {
    const auto ability = GetConsumableAbilityData();
    return ability ? ability->DescriptionLoc() : std::string();
}

std::string ConsumableData::LocalizedDescription() const {
    const auto ability = GetConsumableAbilityData();
    return ability ? ability->LocalizedDescription() : std::string();
}

std::string ConsumableData::LocalizedDescription(const TextArguments& arguments) const {
    return LocalizeWith(DescriptionLoc(), arguments);
}

TextArguments ConsumableData::DescriptionArguments() const {
    TextArguments arguments;
    const auto ability = GetConsumableAbilityData();
    // Both a missing ability and an ability without arguments end up as nullopt here, and so as an
    // empty list.
    if (const auto values = ability ? ability->GetDescriptionArgs() : std::nullopt) {
        for (const std::string& value : *values) arguments.emplace_back(value);
    }
    return arguments;
}

bool ConsumableData::OpenTooltip(const Ref<engine::Transform>& target) const {
    // The tooltip data is given a Ref to a non-const consumable, hence the const_cast in this
    // const method.
    return TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(
        target, Ref<ConsumableData>(const_cast<ConsumableData*>(this)), false, DescriptionArguments()));
}

std::string ConsumableData::OnDataValidate() {
    // An empty store item is valid and means that the consumable isn't sold; CanBuyFromStore in
    // the list item relies on the same rule.
    if (!m_StoreItem.empty() && !StoreItemDB::Contains(m_StoreItem))
        return Concat("StoreItem '", m_StoreItem, "' does not exist in StoreItemData");
    return ItemData::OnDataValidate();
}

void ConsumableData::OnDataPostImport() {
    // For an ID of "Shield" this gives "Shield_Active" and "Shield_Dispenser". The cost ID,
    // "Shield_Cost", is not stored but built on demand by BuildActivateCostID.
    m_ActiveID = m_ID + std::string(ActiveSuffix);
    m_ActivateDispenserID = m_ID + std::string(DispenserSuffix);
}

bool ConsumableDB::TryGetConsumableAbility(std::string_view consumableID, Ref<ConsumableAbilityData>& ability) {
    Ref<ConsumableData> consumable;
    // Cleared first, because an unknown consumable ends the next line before TryGetAbility can set
    // it.
    ability = nullptr;
    return TryGet(consumableID, consumable) && consumable->TryGetAbility(ability);
}

void ConsumableDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ConsumableAbilityDB>());
}

Ref<ConsumableActiveData> ConsumableActiveData::Create(const ConsumableData& consumable) {
    // Uses the stored active ID, the same one that the dispenser gives out, so that the two rows
    // meet.
    auto active = DataBin::Create<ConsumableActiveData>(consumable.ActiveID());
    active->m_ConsumableID = consumable.ID();
    return active;
}

Ref<ConsumableData> ConsumableActiveData::Consumable() const {
    return ConsumableDB::Get(m_ConsumableID);
}

void ConsumableActiveDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ConsumableDB>());
}

ConsumableActiveDataSource::DataStruct ConsumableActiveDataSource::OnGenerateData(std::string&) {
    DataStruct keys;
    for (const auto& consumable : ConsumableDB::GetValues()) keys.push_back(ConsumableActiveData::Create(*consumable));
    return keys;
}

void ConsumableActivateDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ConsumableDB>());
    dependencies.push_back(&TypeOf<ItemSourceDB>());
}

ConsumableActivateDispenserDataSource::DataStruct ConsumableActivateDispenserDataSource::OnGenerateData(
    std::string& error) {
    DataStruct dispensers;
    const auto consumables = ConsumableDB::GetValues();
    // With no consumables the item source isn't looked up, so an empty table raises no error about
    // a missing source.
    if (consumables.empty()) return dispensers;
    Ref<ItemSourceData> source;
    // On failure the lookup is handed `error` to fill, and no dispenser is generated at all.
    if (!ItemSourceDB::TryGetForGeneration(ItemSourceData::ConsumableActivateName, source, error)) return dispensers;
    for (const auto& consumable : consumables) {
        // The held count of the active key is the remaining duration, so one activation gives all of it.
        dispensers.push_back(
            ItemDispenserDataItem::Create(consumable->ActivateDispenserID(), consumable->BuildActivateCostID(), {},
                                          consumable->ActiveID(), consumable->Duration(), true, source));
    }
    return dispensers;
}

void ConsumableActivateCostDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ConsumableDB>());
}

ConsumableActivateCostDataSource::DataStruct ConsumableActivateCostDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    for (const auto& consumable : ConsumableDB::GetValues()) {
        // One ID serves the collection and its single set, and it must match the cost ID passed to
        // the dispenser. For "Shield" with a duration of 3, "Shield_Cost" asks for 1 "Shield", and
        // "Shield_Dispenser" takes that and gives 3 of "Shield_Active".
        const std::string id = consumable->BuildActivateCostID();
        sets.push_back(New<ItemSetCollection>(
            id, std::vector<Ref<ItemSetData>>{ItemSetData::Create(id, consumable->ID(), 1, id)}));
    }
    return sets;
}
