/*
 * Registers the talent tables, answers questions about pieces and their sets, and generates the
 * item rows that upgrades and set completion need. A piece names its set and its cost group; a set
 * names a reference dispenser whose kind decides what its completion gives. The generators do not
 * hand rows to one another: costs, rewards and dispensers meet through IDs built from the piece or
 * set by naming functions, so names and level ranges have to agree among them. After import, each
 * piece also records the first campaign chapter found whose puzzle room can give it.
 */
#include "meta/talents/talent_data.h"

#include "act/equations/equation_tables.h"
#include "combat/stats/stat_data.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/equation_costs.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "items/loot/item_table_data.h"
#include "items/loot/item_table_requirement.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/chapters/location_data.h"

QUOR_REGISTER(TalentStatData) {}
QUOR_REGISTER(TalentStatDB) {
    type.Mark(DatabaseSourceAttribute{"KeyData_Talents.xlsx"});
}

QUOR_REGISTER(TalentAbilityData) {
    QUOR_FIELD(m_CompletionRewardImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute());
    QUOR_FIELD(m_CompletionRewardNameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CompletionRewardDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(TalentAbilityDB) {
    type.Mark(DatabaseSourceAttribute{"KeyData_Talents.xlsx"});
}

QUOR_REGISTER(TalentData) {
    // Neither ID is marked as a foreign key here, because TalentData::OnDataValidate looks both up
    // itself.
    QUOR_FIELDS(m_TalentSetID, m_EquationCostGroupID);
    QUOR_FIELD(m_UpgradeLevels).Mark(Data::Validate::Int::RangeAttribute(2, TalentData::MaxUpgradeLevel));
    QUOR_FIELD(m_PuzzleLoot3DPrefab)
        .Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    // This value is worked out by OnDataPostImport, which overwrites whatever the row held.
    QUOR_FIELDS(m_FoundInChapterID);
}

QUOR_REGISTER(TalentDB) {
    // The talent tree shows every piece.
    type.Mark(EveryRowReachedAttribute{});
    type.Mark(DatabaseSourceAttribute{"KeyData_Talents.xlsx"});
}

QUOR_REGISTER(TalentSetData) {
    QUOR_FIELD(m_Location).Mark(Data::Validate::String::ForeignKey<LocationDB>());
    QUOR_FIELDS(m_Locked);
    QUOR_FIELD(m_CompleteDispenserID).Mark(Data::Validate::String::ForeignKey<ItemDispenserDB>());
    QUOR_FIELDS(m_Relic3DModel);
}

QUOR_REGISTER(TalentSetDB) {
    // The talent menu lists every set.
    type.Mark(EveryRowReachedAttribute{});
    type.Mark(DatabaseSourceAttribute{"KeyData_Talents.xlsx"});
}

QUOR_REGISTER(TalentUpgradeCostDataSource) {}
QUOR_REGISTER(TalentUpgradeRewardDataSource) {}
QUOR_REGISTER(TalentUpgradeDispenserDataSource) {}
QUOR_REGISTER(TalentSetCompleteDispenserDataSource) {}
QUOR_REGISTER(TalentSetCompleteDispenserUsedKeyDataSource) {}
QUOR_REGISTER(TalentSetCompleteRewardDataSourceItemAndSet) {}
QUOR_REGISTER(TalentSetCompleteRewardDataSourceTable) {}

namespace {

// Used by both the piece's validation and the cost generator, so a missing group reads the same in
// either place.
std::string MissingEquationGroup(std::string_view groupID) {
    return Concat("Can't find EquationCostData GroupID ", groupID);
}

/// The reference dispenser of a relic, when it is of one of the kinds that a generator copies.
template <class T>
Ref<T> ReferenceOfKind(const TalentSetData& set) {
    // Cast gives an empty reference for a dispenser of another kind, so callers test the result to
    // choose their case.
    return Cast<T>(ItemDispenserDB::GetOrDefault(set.ReferenceCompleteDispenserID()));
}

} // namespace

// Talent abilities.

std::string TalentAbilityData::LocalizedCompletionRewardDescription(const Ref<StatData>& stats) const {
    // The localization key has to come first, with the stat texts behind it in the order of
    // m_DescStatKeys: key 0 becomes entry 1, key 1 entry 2. Without stats the list holds the key
    // alone.
    std::vector<std::string> parameters{m_CompletionRewardDescriptionLoc};
    if (stats) {
        for (int i = 0; i < CountOf(m_DescStatKeys); ++i) parameters.push_back(GetStringForStat(stats, i));
    }
    return LocalizeDescriptionParameters(parameters);
}

// Pieces.

Ref<TalentSetData> TalentData::TalentSet() const {
    // Relies on the set being there; OnDataValidate reports a piece whose set ID names no row.
    return TalentSetDB::Get(m_TalentSetID);
}

Ref<ItemDispenserData> TalentData::GetUpgradeDispenser(int level) const {
    return ItemDispenserDB::GetOrDefault(ItemDispenserDB::GetTalentUpgradeDispenserID(*this, level));
}

bool TalentData::TryGetFoundInChapterData(Ref<ChapterData>& chapter) const {
    // An empty ID means that no chapter was found for the piece, and needs no lookup. The output
    // is written in every case, so a caller's earlier chapter does not survive a false result.
    chapter = m_FoundInChapterID.empty() ? nullptr : ChapterDataDB::GetOrDefault(m_FoundInChapterID);
    return !chapter.IsEmpty();
}

Ref<TalentStatData> TalentData::Stats() const {
    return Cast<TalentStatData>(AbilityItemData::Stats());
}

std::string TalentData::OnDataValidate() {
    // The first failure ends the validation: a piece with both a wrong set and a wrong cost group
    // reports only the set, and the base class's checks run once both are found.
    if (!TalentSetDB::Contains(m_TalentSetID)) return Concat("Can't find TalentSet with ID: ", m_TalentSetID);
    if (!EquationCostDB::ContainsCollection(m_EquationCostGroupID)) return MissingEquationGroup(m_EquationCostGroupID);
    return AbilityItemData::OnDataValidate();
}

// Searches the campaign's chapters, the rooms of each chapter and the summary entries of each
// puzzle dispenser for this piece. The ID is cleared first, so a piece that is found nowhere ends
// with an empty one, and importing again does not keep an old answer.
void TalentData::OnDataPostImport() {
    m_FoundInChapterID.clear();
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        // A step without its chapter is the campaign table's error.
        const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(campaign->ChapterID());
        const auto rooms = chapter ? chapter->GetRooms(false) : nullptr;
        // Covers both a missing chapter and a chapter that has no room list.
        if (!rooms) continue;
        for (const Ref<ChapterRoomListData>& room : rooms->List()) {
            Ref<ItemDispenserData> dispenser;
            if (!room->TryGetPuzzleDispenser(dispenser)) continue;
            // A dispenser without its loot table is the dispenser table's error.
            if (const auto table = Cast<ItemDispenserDataTable>(dispenser);
                table && !ItemTableDB::ContainsCollection(table->TableID()))
                continue;
            const Ref<ItemDispenserSummary> summary = dispenser->GetSummary(true);
            for (const ItemDispenserSummaryEntry& entry : summary->GetEntries()) {
                if (!entry.ContainsItem(m_ID)) continue;
                // The first match ends the whole search. If the second and the fifth campaign step
                // both offer the piece, the second one's chapter is recorded, so the order in
                // which CampaignDB gives its rows decides.
                m_FoundInChapterID = chapter->ID();
                return;
            }
        }
    }
}

void TalentDB::AddValidationDependencies(TypeList& dependencies) {
    // A piece's validation looks up its cost group in this table.
    dependencies.push_back(&TypeOf<EquationCostDB>());
    StatCatalog::AddValidationDependenciesAndSelf(dependencies);
    AbilityCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Relics.

Ref<LocationData> TalentSetData::Location() const {
    return LocationDB::Get(m_Location);
}

Ref<ItemDispenserData> TalentSetData::ActualCompleteDispenser() const {
    // Looks up the dispenser generated for this set, by an ID built from the set's own, and not
    // the reference dispenser that the data names.
    return ItemDispenserDB::Get(TalentSetDB::GetTalentSetCompleteDispenserID(m_ID));
}

Ref<TalentStatData> TalentSetData::Stats() const {
    return Cast<TalentStatData>(AbilityItemData::Stats());
}

// Only the first ability of the set counts. The output is emptied before the lookup, so a set
// without abilities leaves null there and not the caller's earlier value.
bool TalentSetData::TryGetTalentAbilityData(Ref<TalentAbilityData>& ability) const {
    const auto& abilities = ItemAbilities();
    ability = nullptr;
    return !abilities.empty() && AbilityCatalog::TryGetFromCatalog(abilities[0].AbilityID(), ability);
}

Ref<ITooltipData> TalentSetData::GetAbilityTooltip() const {
    Ref<TalentAbilityData> ability;
    // A set without a talent ability gives a blank tooltip rather than null, so callers need no
    // check of their own.
    if (!TryGetTalentAbilityData(ability)) return New<Tooltip>();
    auto tooltip = New<CustomDescriptionTooltip>();
    tooltip->TitleLocKey = ability->CompletionRewardNameLoc();
    // The title is passed on as a key, but the description is localized here, because its
    // parameters come from the set's stats.
    tooltip->Description = ability->LocalizedCompletionRewardDescription(Stats());
    return tooltip;
}

// Unlike the tooltip, this accepts an ability of any kind and uses its ordinary description, not
// the one for completion. The text is empty whenever the result is false.
bool TalentSetData::TryGetLocalizedAbilityDescription(std::string& text) const {
    const auto& abilities = ItemAbilities();
    Ref<BaseAbilityData> ability;
    text.clear();
    if (abilities.empty() || !AbilityCatalog::TryGetFromCatalog(abilities[0].AbilityID(), ability)) return false;
    text = ability->LocalizedDescription(Stats());
    return true;
}

std::string TalentSetDB::GetTalentSetCompleteDispenserID(std::string_view setID) {
    // A set with the ID "Fire" gets "TalDspCmplt_Fire". The generator and ActualCompleteDispenser
    // both build the ID through this function, which is what lets the lookup find the generated
    // row.
    return Concat("TalDspCmplt_", setID);
}

std::string TalentSetDB::GetTalentSetCompleteDispenserUsedID(std::string_view setID) {
    // The different prefix keeps this key apart from the dispenser's ID: "Fire" gives
    // "TalDspUsed_Fire".
    return Concat("TalDspUsed_", setID);
}

void TalentSetDB::AddValidationDependencies(TypeList& dependencies) {
    // A set's location and reference dispenser are foreign keys into these two tables.
    dependencies.insert(dependencies.end(), {&TypeOf<LocationDB>(), &TypeOf<ItemDispenserDB>()});
    StatCatalog::AddValidationDependenciesAndSelf(dependencies);
    AbilityCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Generated rows.

void TalentUpgradeCostDataSource::AddDependencies(TypeList& dependencies) {
    // The function and identifier tables are listed because the generation loads them itself,
    // before it computes the first quantity.
    dependencies.insert(dependencies.end(), {&TypeOf<FunctionDB>(), &TypeOf<IdentifierDB>(), &TypeOf<EquationCostDB>(),
                                             &TypeOf<TalentDB>(), &TypeOf<EquationDB>()});
}

// Makes one item set for each piece and upgrade level, with a row for each equation of the piece's
// cost group, evaluated at that level. A piece with three levels to upgrade to and a group of two
// equations gives three sets of two rows.
TalentUpgradeCostDataSource::DataStruct TalentUpgradeCostDataSource::OnGenerateData(std::string& error) {
    DataStruct sets;
    // Asking for the data-defined functions and identifiers loads their tables, which binds them to the equations.
    FunctionDB::GetValues();
    IdentifierDB::GetValues();
    for (const Ref<TalentData>& talent : TalentDB::GetValues()) {
        // This comes before the group lookup, so a piece that has no upgrades cannot fail the
        // generation through its cost group.
        if (talent->UpgradeLevelCount() < TalentData::UpgradeStartLevel) continue;
        Ref<EquationCostDB::Collection> equations;
        if (!EquationCostDB::TryGetCollection(talent->EquationCostGroupID(), equations)) {
            error = MissingEquationGroup(talent->EquationCostGroupID());
            // One missing group also drops the sets built so far, so a failed run does not hand
            // out costs for only some of the pieces.
            return {};
        }
        // The count is itself the last level, so the loop includes it. The reward and dispenser
        // generators run over the same range.
        for (int level = TalentData::UpgradeStartLevel; level <= talent->UpgradeLevelCount(); ++level) {
            const std::string group = ItemSetDB::GetTalentUpgradeCostGroupID(*talent, level);
            std::vector<Ref<ItemSetData>> rows;
            for (int i = 0; i < CountOf(equations->List()); ++i) {
                const Ref<EquationCostData>& equation = equations->List()[i];
                // The position is part of what the row ID is made from, because the talent and the
                // level are the same for every row of the group.
                rows.push_back(ItemSetData::Create(ItemSetDB::GetTalentUpgradeCostDataID(*talent, level, i),
                                                   equation->ItemID(), equation->QuantityAtLevel(level), group));
            }
            sets.push_back(New<ItemSetCollection>(group, rows));
        }
    }
    return sets;
}

void TalentUpgradeRewardDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TalentDB>());
}

// The reward of an upgrade is one more of the piece itself, so each group has a single row, at
// index 0, with a quantity of 1. Pieces below the start level need no check, as the loop does not
// run for them.
TalentUpgradeRewardDataSource::DataStruct TalentUpgradeRewardDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    for (const Ref<TalentData>& talent : TalentDB::GetValues()) {
        for (int level = TalentData::UpgradeStartLevel; level <= talent->UpgradeLevelCount(); ++level) {
            const std::string group = ItemSetDB::GetTalentUpgradeRewardGroupID(*talent, level);
            sets.push_back(New<ItemSetCollection>(
                group, std::vector<Ref<ItemSetData>>{ItemSetData::Create(
                           ItemSetDB::GetTalentUpgradeRewardDataID(*talent, level, 0), talent->ID(), 1, group)}));
        }
    }
    return sets;
}

void TalentUpgradeDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(), {&TypeOf<TalentDB>(), &TypeOf<ItemSourceDB>()});
}

// Ties the rewards and costs of each level together by their group IDs, without reading the rows.
// The level range has to match that of the two generators above, or a dispenser would name a group
// that was not made.
TalentUpgradeDispenserDataSource::DataStruct TalentUpgradeDispenserDataSource::OnGenerateData(std::string& error) {
    DataStruct dispensers;
    const auto& talents = TalentDB::GetValues();
    Ref<ItemSourceData> source;
    // With no pieces the source is not even looked up, so an empty talent table does not report a
    // missing one. A failed lookup leaves its message in error and yields no dispensers.
    if (talents.empty() || !ItemSourceDB::TryGetForGeneration("TalentUpgrade", source, error)) return dispensers;
    for (const Ref<TalentData>& talent : talents) {
        for (int level = TalentData::UpgradeStartLevel; level <= talent->UpgradeLevelCount(); ++level) {
            dispensers.push_back(ItemDispenserDataSet::Create(
                ItemDispenserDB::GetTalentUpgradeDispenserID(*talent, level),
                ItemSetDB::GetTalentUpgradeRewardGroupID(*talent, level),
                ItemSetDB::GetTalentUpgradeCostGroupID(*talent, level), {}, 1, true, source));
        }
    }
    return dispensers;
}

void TalentSetCompleteDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<TalentSetDB>(), &TypeOf<ItemDispenserDB>(), &TypeOf<ItemSourceDB>()});
}

// The completion dispenser keeps the reference's kind: a set for an item or a set, a pull for a loot table, with the
// reference's slots, rolls and display group, and no cost.
TalentSetCompleteDispenserDataSource::DataStruct TalentSetCompleteDispenserDataSource::OnGenerateData(
    std::string& error) {
    DataStruct dispensers;
    const auto& sets = TalentSetDB::GetValues();
    Ref<ItemSourceData> source;
    // As with the upgrades, the source is needed only when there is a set to generate for.
    if (sets.empty() || !ItemSourceDB::TryGetForGeneration("TalentSetComplete", source, error)) return dispensers;
    for (const Ref<TalentSetData>& set : sets) {
        const std::string id = TalentSetDB::GetTalentSetCompleteDispenserID(set->ID());
        // Both reward generators name their group alike, and each relic has only the one of its reference's kind.
        const std::string rewards = ItemSetDB::GetTalentSetCompleteRewardGroupID(*set);
        const Ref<ItemDispenserData> reference = ItemDispenserDB::GetOrDefault(set->ReferenceCompleteDispenserID());
        // The relic's validation reports a reference that names no row.
        if (!reference) continue;
        if (const auto table = Cast<ItemDispenserDataTable>(reference)) {
            dispensers.push_back(ItemDispenserDataTable::Create(id, rewards, {}, reference->RewardSequenceModelID(),
                                                                table->Slots(), table->Rolls(), true,
                                                                table->DisplayGroupID(), source));
        } else {
            // A reference to a single item ends up here too. That works because the reward
            // generator wraps the item in a set of one row, under the group ID given here.
            dispensers.push_back(
                ItemDispenserDataSet::Create(id, rewards, {}, reference->RewardSequenceModelID(), 1, true, source));
        }
    }
    return dispensers;
}

void TalentSetCompleteDispenserUsedKeyDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TalentSetDB>());
}

// Every set gets its key, whether or not its reference dispenser exists, since only the set's ID
// goes into it.
TalentSetCompleteDispenserUsedKeyDataSource::DataStruct TalentSetCompleteDispenserUsedKeyDataSource::OnGenerateData(
    std::string&) {
    DataStruct keys;
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        keys.push_back(KeyData::Create(TalentSetDB::GetTalentSetCompleteDispenserUsedID(set->ID())));
    }
    return keys;
}

void TalentSetCompleteRewardDataSourceItemAndSet::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(), {&TypeOf<TalentSetDB>(), &TypeOf<ItemDispenserDB>()});
}

// Writes the completion reward of sets whose reference gives an item or a set, as a group of one
// row. The group ID is the one that the completion dispenser was given, which is how the two find
// each other.
TalentSetCompleteRewardDataSourceItemAndSet::DataStruct TalentSetCompleteRewardDataSourceItemAndSet::OnGenerateData(
    std::string&) {
    DataStruct groups;
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        const std::string group = ItemSetDB::GetTalentSetCompleteRewardGroupID(*set);
        const std::string row = ItemSetDB::GetTalentSetCompleteRewardDataID(*set, 0);
        std::vector<Ref<ItemSetData>> rows;
        if (const auto item = ReferenceOfKind<ItemDispenserDataItem>(*set)) {
            // The quantity moves into the row: a reference that gives 5 of an item becomes one row
            // of 5, and the dispenser itself stays a plain set.
            rows.push_back(ItemSetData::Create(row, item->ItemID(), item->Quantity(), group));
        } else if (const auto reference = ReferenceOfKind<ItemDispenserDataSet>(*set)) {
            // A row of a set may name another set; the copy keeps it so, and the reward expands as the original's.
            rows.push_back(ItemSetData::Create(row, reference->SetID(), 1, group));
        } else {
            // A set whose reference is a loot table gets no group here, and
            // TalentSetCompleteRewardDataSourceTable makes its rewards.
            continue;
        }
        groups.push_back(New<ItemSetCollection>(group, rows));
    }
    return groups;
}

void TalentSetCompleteRewardDataSourceTable::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(), {&TypeOf<TalentSetDB>(), &TypeOf<ItemDispenserDB>(), &TypeOf<ItemTableDB>(),
                                             // A copied row looks its requirements up again.
                                             &TypeOf<ItemTableRequirementDB>()});
}

// Copies the loot table behind each table reference, row by row, under a table ID of the set's
// own, so that the completion dispenser draws from the copy and the original rows stay in their
// table.
TalentSetCompleteRewardDataSourceTable::DataStruct TalentSetCompleteRewardDataSourceTable::OnGenerateData(
    std::string&) {
    DataStruct tables;
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        const auto reference = ReferenceOfKind<ItemDispenserDataTable>(*set);
        Ref<ItemTableDB::Collection> original;
        // Sets with another kind of reference are passed over, and so is a reference whose loot
        // table does not exist; neither is reported from here.
        if (!reference || !ItemTableDB::TryGetCollection(reference->TableID(), original)) continue;
        const std::string table = ItemTableDB::GetTalentSetCompleteRewardTableID(*set);
        std::vector<Ref<ItemTableData>> rows;
        for (const Ref<ItemTableData>& row : original->List()) {
            // The count is taken before the new row is added, so the copies are numbered 0, 1, 2
            // and so on in the order of the original. The requirement ID is carried over
            // unchanged, so a copy has the same condition as its source row.
            rows.push_back(ItemTableData::DuplicateAndSetTableID(
                row, ItemTableDB::GetTalentSetCompleteRewardDataID(*set, CountOf(rows)), table, row->RequirementID()));
        }
        tables.push_back(New<ItemTableDB::Collection>(table, rows));
    }
    return tables;
}
