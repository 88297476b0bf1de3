/*
 * Defines the NPC rows and the weighted encounter rows, checks them when they are imported, and
 * indexes the encounters by group. An encounter row stores the IDs of its NPC, requirement and
 * dispensers as text, and its accessors look those IDs up on each call. Validation runs in two
 * stages: the common checks of the encounter row, then OnKindValidate of its kind. The encounter
 * table builds its group index in OnInitialize, and the group lookups depend on that having run.
 */
#include "run/npc/npc_data.h"

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"
#include "run/npc/npc.h"
#include "run/npc/npc_menu.h"
#include "store/ads/ad_key_data.h"

QUOR_REGISTER(NpcData) {
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_MenuType, m_ClassType, m_SerializedClassType);
}

QUOR_REGISTER(NpcDB) {}

QUOR_REGISTER(NpcEncounterData) {
    QUOR_FIELDS(m_EncounterGroupID);
    QUOR_FIELD(m_NpcDataID).Mark(NpcDataIDAttribute{});
    QUOR_FIELDS(m_Weight, m_RequirementIDOrGroupID, m_RequirementFunction, m_RequirementMetWeight,
                m_RequirementMetAction, m_RewardDispenserID);
}

QUOR_REGISTER(NpcEncounterDataDefault) {}

QUOR_REGISTER(NpcEncounterAd) {
    type.Abstract();
    QUOR_FIELDS(m_AdRewardDispenserID);
    QUOR_METHOD(ImportVar01);
}

QUOR_REGISTER(NpcEncounterDataMaster) {}

QUOR_REGISTER(NpcEncounterDataWheel) {
    QUOR_FIELDS(m_AdWheelDisplayDispenserID);
    QUOR_METHOD(ImportVar02);
}

QUOR_REGISTER(NpcEncounterDB) {
    // An NPC room draws among the encounters of its group.
    type.Mark(RowsFoundByColumnAttribute{"EncounterGroupID"});
}

// The stored type is checked again on each call, so a type that is missing, is no Npc or cannot be
// created comes back as none, and callers must handle null.
const engine::Type* NpcData::ClassType() const {
    const engine::Type* type = m_SerializedClassType.Value();
    return type && type->IsA(TypeOf<Npc>()) && type->CanCreate() ? type : nullptr;
}

// Resolves the class name once, after the row's fields are filled; ClassType then works from the
// result. Changing m_ClassType without running this again leaves the earlier type in place.
void NpcData::OnDataPostImport() {
    m_SerializedClassType = engine::TypeTable::Find(m_ClassType, TypeOf<Npc>());
}

std::string NpcData::OnDataValidate() {
    if (m_ClassType.empty()) return "ClassType cannot be empty";
    // Looked up without a base class, so that an unknown name and a class of the wrong base give
    // different messages.
    const engine::Type* named = engine::TypeTable::Find(m_ClassType);
    if (!named) return Concat("Cannot find class named '", m_ClassType, "'");
    if (!named->IsA(TypeOf<Npc>()) || !named->CanCreate()) return "ClassType must derive from Npc";
    if (!NpcMenu::FindMenuType(m_MenuType))
        return Concat("MenuType '", m_MenuType, "' must name a menu class that derives from NpcMenu");
    return {};
}

void NpcData::Set(std::string menuType, std::string classType) {
    m_MenuType = std::move(menuType);
    m_ClassType = std::move(classType);
    // Must follow the two assignments, because it resolves the type from m_ClassType.
    OnDataPostImport();
}

Ref<NpcData> NpcEncounterData::NpcData() const {
    return NpcDB::GetOrDefault(m_NpcDataID);
}

Ref<ItemDispenserData> NpcEncounterData::RewardDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_RewardDispenserID);
}

// The "Type" cell is the end of a class name: "Wheel" becomes "NpcEncounterDataWheel". Renaming an
// encounter class therefore changes which cell text selects it. The sheet name plays no part.
const engine::Type* NpcEncounterData::TypeNameToClassName(const std::string& type, const std::string&) const {
    const engine::Type* found = engine::TypeTable::Find("NpcEncounterData" + type, TypeOf<NpcEncounterData>());
    return found && found->CanCreate() ? found : nullptr;
}

void NpcEncounterData::Set(const Fields& fields) {
    m_EncounterGroupID = fields.GroupID;
    m_NpcDataID = fields.NpcID;
    m_Weight = fields.Weight;
    m_RequirementIDOrGroupID = fields.Requirement;
    m_RequirementFunction = fields.RequirementFunction;
    m_RequirementMetWeight = fields.MetWeight;
    m_RequirementMetAction = fields.MetAction;
    m_RewardDispenserID = fields.RewardDispenserID;
}

// Collects all the common errors of the row, one per line, instead of stopping at the first. The
// kind's own check runs when that list is empty, so it can count on a reward dispenser that exists
// and is a table.
std::string NpcEncounterData::OnDataValidate() {
    std::vector<std::string> lines;
    // The requirement is optional: without an ID, its function, weight and action go unchecked. An
    // ID may name either a single requirement or a group.
    if (!m_RequirementIDOrGroupID.empty()) {
        if (!NpcEncounterRequirementDB::Contains(m_RequirementIDOrGroupID) &&
            !NpcEncounterRequirementDB::ContainsGroupID(m_RequirementIDOrGroupID))
            lines.push_back("Invalid RequirementIDORGroupID: " + m_RequirementIDOrGroupID);
        if (m_RequirementFunction == Function::None) lines.emplace_back("RequirementFunction is empty or invalid");
        if (m_RequirementMetWeight < 0) lines.emplace_back("RequirementWeight must be greater than 0");
        if (m_RequirementMetAction == Action::None) lines.emplace_back("RequirementMetAction is empty or invalid");
    }
    if (m_RewardDispenserID.empty()) {
        lines.emplace_back("RewardDispenserID cannot be empty");
    } else if (const auto dispenser = RewardDispenser(); dispenser && !Is<ItemDispenserDataTable>(dispenser)) {
        lines.push_back(Concat("RewardDispenserID: '", m_RewardDispenserID, "' must be of type 'Table'"));
    } else if (!dispenser) {
        lines.push_back(Concat("RewardDispenserID: '", m_RewardDispenserID, "' does not exist"));
    }
    if (lines.empty()) return OnKindValidate();
    return engine::Join("\n", lines);
}

Ref<ItemDispenserData> NpcEncounterAd::AdRewardDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_AdRewardDispenserID);
}

// An empty ID passes, since the ad offer is optional. Otherwise the dispenser must exist and have
// an ad key; the key's value is not used here, just whether there is one.
std::string NpcEncounterAd::OnKindValidate() {
    if (m_AdRewardDispenserID.empty()) return {};
    const auto dispenser = AdRewardDispenser();
    if (!dispenser) {
        return Concat("[NpcEncounterAd] ", m_ID, " contains an invalid dispenser ", m_AdRewardDispenserID);
    }
    std::string adKey;
    if (!dispenser->TryGetAdKey(adKey)) {
        return Concat("[NpcEncounterAd] ", m_ID, " contains a dispenser ", m_AdRewardDispenserID,
                      " with no AdKey Cost");
    }
    return {};
}

Ref<ItemDispenserData> NpcEncounterDataWheel::AdWheelDisplayDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_AdWheelDisplayDispenserID);
}

// Adds the ad wheel's needs to the base check: exactly AdWheelSlices entries in the reward table,
// and a display dispenser that exists.
std::string NpcEncounterDataWheel::OnKindValidate() {
    const auto dispenser = AdRewardDispenser();
    // An empty ID means a wheel with no ad wheel and is valid; an unknown ID is reported by the
    // base check. Either way the display dispenser is not looked at.
    if (!dispenser) return NpcEncounterAd::OnKindValidate();
    const auto summary = dispenser->GetSummary(false);
    if (!summary) {
        return Concat("[NpcEncounterDataWheel] Reward table ", m_AdRewardDispenserID, " no dispenser summary for ",
                      m_ID, " was found");
    }
    if (summary->Count() == 0) {
        return Concat("[NpcEncounterDataWheel] Reward table ", m_AdRewardDispenserID, " no members found on ", m_ID,
                      " ItemData's Dispensers");
    }
    // The message spells out the 8, so it has to change together with AdWheelSlices.
    if (summary->Count() != AdWheelSlices) {
        return Format("[NpcEncounterDataWheel] Reward table {0} has {1} Items, but we need 8", m_AdRewardDispenserID,
                      summary->Count());
    }
    if (m_AdWheelDisplayDispenserID.empty()) return "[NpcEncounterDataWheel] Var02 cannot be empty for AdWheels";
    if (!AdWheelDisplayDispenser()) {
        return Concat("[NpcEncounterDataWheel] ItemDispenserData does not exist: '", m_AdWheelDisplayDispenserID, "'");
    }
    return NpcEncounterAd::OnKindValidate();
}

bool NpcEncounterDB::TryByGroupID(std::string_view groupID, const Group*& rows) {
    rows = ByGroupID(groupID);
    return rows != nullptr;
}

// The result points into the live table's own map, so it must not be kept past that table or a new
// OnInitialize. Null means no table is loaded or no row has the group.
const NpcEncounterDB::Group* NpcEncounterDB::ByGroupID(std::string_view groupID) {
    const auto table = Live();
    return table ? FindValue(table->m_ByGroupID, groupID) : nullptr;
}

// Gives the group IDs, not the row IDs, and reads this instance instead of the live table.
std::vector<std::string> NpcEncounterDB::EditorIDs() const {
    std::vector<std::string> ids;
    for (const auto& [groupID, rows] : m_ByGroupID) ids.push_back(groupID);
    return ids;
}

bool NpcEncounterDB::EditorTryGetPrimaryKey(std::string_view key, const Group*& rows) const {
    rows = FindValue(m_ByGroupID, key);
    return rows != nullptr;
}

// The row checks look up dispensers and requirements in their own tables. A check that starts
// reading another table needs that table added here.
void NpcEncounterDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<NpcDB>(), &TypeOf<ItemDispenserDB>(), &TypeOf<NpcEncounterRequirementDB>(),
                         &TypeOf<ItemSetDB>(), &TypeOf<ItemTableDB>(), &TypeOf<AdKeyDB>()});
}

void NpcEncounterDB::OnInitialize() {
    // Cleared first, so that a second run does not list the rows twice. Appending keeps table
    // order within a group: rows of groups A, B, A give A the first and third.
    m_ByGroupID.clear();
    for (const auto& row : m_List) m_ByGroupID[row->EncounterGroupID()].push_back(row);
}
