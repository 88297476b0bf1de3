/*
 * Turns dispenser rows into rolled results, summaries and the JSON for the server. Import fills
 * the generic columns through the ImportVariable methods, and OnDataPostImport then derives
 * whether the server command may use the row; the factories set the same fields directly. A roll
 * starts from an empty result tied to the row, to which each kind adds its sources: one item, the
 * rows of a set or the pulls from a loot table. Cost, source and reward sequence are handled in
 * the base class, whose validation runs last in the kinds that extend it.
 */
#include "items/dispensers/item_dispenser_data.h"

#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_data.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/sets/item_set.h"
#include "store/ads/ad_key_data.h"

using engine::Json;

QUOR_REGISTER(ItemDispenserData) {
    QUOR_FIELDS(m_Type, m_CostItemSetID, m_RewardSequenceModelID);
    QUOR_FIELD(m_SourceID).Mark(Data::Validate::String::ForeignKey<ItemSourceDB>());
    QUOR_FIELDS(m_AllowRPC);
}

QUOR_REGISTER(ItemDispenserDataItem) {
    QUOR_FIELDS(m_ItemID, m_Quantity);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
}

// Only the first variable column has an importer here; the quantity has none and starts at 1.
QUOR_REGISTER(ItemDispenserDataSet) {
    QUOR_FIELDS(m_SetID, m_Quantity);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(ItemDispenserDataTable) {
    QUOR_FIELDS(m_TableID, m_Rolls, m_Slots, m_DisplayGroupID);
    QUOR_METHOD(ImportVariable01);
    // The default of 1 for rolls and slots equals the fields' initial value and meets the minimum
    // that OnDataValidate demands.
    QUOR_METHOD(ImportVariable02).Mark(Data::Import::DefaultArgument(1));
    QUOR_METHOD(ImportVariable03).Mark(Data::Import::DefaultArgument(1));
    QUOR_METHOD(ImportVariable04);
}

QUOR_REGISTER(ItemDispenserDB) {}

Ref<ItemSourceData> ItemDispenserData::Source() const {
    return ItemSourceDB::GetOrDefault(m_SourceID);
}

// Asks whether the cost set can be found, not whether an ID is filled in, so an ID that matches no
// set counts as no cost here. OnDataPostImport looks at the ID alone.
bool ItemDispenserData::HasCost() const {
    Ref<IItemSet> set;
    return TryGetCostItemSet(set);
}

bool ItemDispenserData::TryGetCostItemSet(Ref<IItemSet>& set) const {
    return ItemSetDB::TryGetItemSet(m_CostItemSetID, set);
}

Ref<ItemDispenserDataResultInstance> ItemDispenserData::CreateResultInstance() const {
    throw engine::NotSupportedException("Derived classes must implement this");
}

Ref<ItemDispenserSummary> ItemDispenserData::GetSummary(bool) const {
    throw engine::NotSupportedException("Derived classes must implement this");
}

bool ItemDispenserData::TryGetAdKey(std::string& adKeyID) const {
    // Cleared up front, so the caller gets an empty ID whenever the result is false, even if the
    // string held an earlier key.
    adKeyID.clear();
    Ref<IItemSet> set;
    if (!TryGetCostItemSet(set)) return false;
    Inventory cost;
    set->GetItems(cost);
    for (const auto& [id, quantity] : cost) {
        if (!AdKeyDB::Contains(id)) continue;
        adKeyID = id;
        return true;
    }
    return false;
}

std::string ItemDispenserData::Context() const {
    return Source()->ID();
}

std::string ItemDispenserData::Category() const {
    return Source()->Category();
}

// Overwrites whatever the field held. A row with a cost gets true; a free item or set row gets
// false, because the base HasItemTableRequirements returns false; a free table row gets true only
// if its loot table has requirements. It therefore has to run after the cost and table IDs are
// set.
void ItemDispenserData::OnDataPostImport() {
    m_AllowRPC = !m_CostItemSetID.empty() || HasItemTableRequirements();
}

Ref<::RewardSequenceModelData> ItemDispenserData::RewardSequenceModelData() const {
    if (m_RewardSequenceModelID.empty()) return nullptr;
    return RewardSequenceModelDB::Get(m_RewardSequenceModelID);
}

// An empty string means the row is valid. Both IDs are optional, so empty ones pass, and a bad
// reward sequence is reported before a bad cost set, one message at a time.
std::string ItemDispenserData::OnDataValidate() {
    if (!m_RewardSequenceModelID.empty() && !RewardSequenceModelDB::Contains(m_RewardSequenceModelID)) {
        return Concat("RewardSequenceModelID: ", m_RewardSequenceModelID,
                      " could not be found in RewardSequenceModelDB");
    }
    if (m_CostItemSetID.empty() || ItemSetDB::ContainsItemSet(m_CostItemSetID)) return {};
    return Concat("CostItemSetID: ", m_CostItemSetID, " could not be found in ItemSetDB's IDs or GroupIDs");
}

// The "Type" column is the suffix of the class name: "Table" finds ItemDispenserDataTable. A new
// kind must follow this pattern and be registered to be found.
const engine::Type* ItemDispenserData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("ItemDispenserData" + type);
}

// Reads the ID from the source at once, so the source must not be null.
void ItemDispenserData::Initialize(std::string type, std::string costID, std::string rewardSequenceModelID,
                                   bool allowRPC, const Ref<ItemSourceData>& source) {
    m_Type = std::move(type);
    m_CostItemSetID = std::move(costID);
    m_RewardSequenceModelID = std::move(rewardSequenceModelID);
    m_SourceID = source->ID();
    m_AllowRPC = allowRPC;
}

// The result is built from a non-const pointer to its row, while rolling is const, hence the cast.
Ref<ItemDispenserDataResultInstance> ItemDispenserData::CreateEmptyResult() const {
    return New<ItemDispenserDataResultInstance>(const_cast<ItemDispenserData*>(this));
}

Ref<ItemDispenserDataItem> ItemDispenserDataItem::Create(std::string dataID, std::string costID,
                                                         std::string rewardSequenceModelID, std::string itemID,
                                                         int32_t quantity, bool allowRPC,
                                                         const Ref<ItemSourceData>& source) {
    auto row = DataBin::Create<ItemDispenserDataItem>(std::move(dataID));
    // The cost ID is copied, not moved: the order in which arguments are evaluated is not fixed,
    // so a move could empty the string before the empty() test reads it.
    row->Initialize("Item", costID, std::move(rewardSequenceModelID), allowRPC || !costID.empty(), source);
    row->m_ItemID = std::move(itemID);
    row->m_Quantity = quantity;
    return row;
}

Ref<ItemDispenserDataResultInstance> ItemDispenserDataItem::CreateResultInstance() const {
    auto result = CreateEmptyResult();
    result->AddSource(const_cast<ItemDispenserDataItem*>(this), m_ItemID, m_Quantity);
    return result;
}

Ref<ItemDispenserSummary> ItemDispenserDataItem::GetSummary(bool) const {
    return New<ItemDispenserItemSummary>(m_ID);
}

// The order must match the ImportVariable methods, because the server JSON is written by index.
// Five of item "X" give "X", "5" and two empty strings.
ItemDispenserData::Variables ItemDispenserDataItem::GetVariables() const {
    return {m_ItemID, engine::ToString(m_Quantity)};
}

std::string ItemDispenserDataItem::OnDataValidate() {
    // An empty item ID passes; only a filled one has to be in the catalog.
    if (!m_ItemID.empty() && !KeyCatalog::CatalogContains(m_ItemID))
        return Concat("ItemID ", m_ItemID, " doesn't exist");
    return ItemDispenserData::OnDataValidate();
}

Ref<ItemDispenserDataSet> ItemDispenserDataSet::Create(std::string dataID, std::string setID, std::string costID,
                                                       std::string rewardSequenceModelID, int32_t quantity,
                                                       bool allowRPC, const Ref<ItemSourceData>& source) {
    auto row = DataBin::Create<ItemDispenserDataSet>(std::move(dataID));
    // Copies the cost ID for the same reason as the item factory: the flag beside it still has to
    // read the string.
    row->Initialize("Set", costID, std::move(rewardSequenceModelID), allowRPC || !costID.empty(), source);
    row->m_SetID = std::move(setID);
    row->m_Quantity = quantity;
    return row;
}

Ref<ItemDispenserDataResultInstance> ItemDispenserDataSet::CreateResultInstance() const {
    // Borrows the map from a pool for the length of this call, so nothing may keep a reference
    // into it afterwards.
    const CollectionPool<IItemSet::ItemsByRow>::Lease itemsByRow;
    ItemSetDB::GetItemSet(m_SetID)->GetItems(*itemsByRow);

    auto result = CreateEmptyResult();
    // Each row of the set becomes a source of its own, so the result can tell which row gave what.
    // The inventory is declared inside the loop because each pass moves it away.
    for (const auto& [row, ranges] : *itemsByRow) {
        Inventory items;
        AddMinima(items, ranges);
        result->AddSource(row, std::move(items));
    }
    return result;
}

Ref<ItemDispenserSummary> ItemDispenserDataSet::GetSummary(bool) const {
    return New<ItemDispenserSetSummary>(m_ID);
}

ItemDispenserData::Variables ItemDispenserDataSet::GetVariables() const {
    return {m_SetID, engine::ToString(m_Quantity)};
}

Ref<ItemDispenserDataTable> ItemDispenserDataTable::Create(std::string dataID, std::string tableID, std::string costID,
                                                           std::string rewardSequenceModelID, int slots, int rolls,
                                                           bool allowRPC, std::string displayGroupID,
                                                           const Ref<ItemSourceData>& source) {
    auto row = DataBin::Create<ItemDispenserDataTable>(std::move(dataID));
    // Takes the flag as given, unlike the other two factories, so a cost alone does not open the
    // row here. With no second reader of the cost ID, it can be moved.
    row->Initialize("Table", std::move(costID), std::move(rewardSequenceModelID), allowRPC, source);
    row->m_TableID = std::move(tableID);
    row->m_Rolls = rolls;
    row->m_Slots = slots;
    row->m_DisplayGroupID = std::move(displayGroupID);
    return row;
}

// Changes a copy, so the row in the table keeps its own number of rolls.
Ref<ItemDispenserDataTable> ItemDispenserDataTable::CloneAndOverrideRolls(int rolls) const {
    auto copy = Cast<ItemDispenserDataTable>(engine::Cloner().Clone(*this));
    copy->m_Rolls = rolls;
    return copy;
}

bool ItemDispenserDataTable::HasItemTableRequirements() const {
    Ref<ItemTableDB::Collection> table;
    // An unknown table counts as having no requirements; OnDataValidate is what reports the bad
    // ID.
    if (!ItemTableDB::TryGetCollection(m_TableID, table)) return false;

    const auto hasRequirements = [](const Ref<ItemTableData>& row) { return row->HasRequirements(); };
    // Stops at the first match, testing each row itself before the rows nested below it.
    return std::ranges::any_of(table->List(), [&](const Ref<ItemTableData>& row) {
        return hasRequirements(row) || std::ranges::any_of(row->GetNestedRows(), hasRequirements);
    });
}

Ref<ItemDispenserDataResultInstance> ItemDispenserDataTable::CreateResultInstance() const {
    const ItemTablePullContext context = Director::GetOrCreate<ItemService>()->GetItemTablePullContext();
    // Pull takes slots before rolls, as Create does, while the columns and GetVariables put rolls
    // first. Both are plain integers, so a swap would still compile.
    const ItemTablePullResult pulled = ItemTable(m_TableID).Pull(m_Slots, m_Rolls, context);

    // Each payout is a source of its own, so a summary keeps them all even where they share a row.
    auto result = CreateEmptyResult();
    for (const auto& pull : pulled.UniquePulls()) {
        result->AddSource(pull->GetSource(), pull->ItemID(), pull->UniqueQuantity);
    }
    return result;
}

Ref<ItemDispenserSummary> ItemDispenserDataTable::GetSummary(bool enforceRequirements) const {
    return New<ItemDispenserTableSummary>(m_ID, enforceRequirements);
}

ItemDispenserData::Variables ItemDispenserDataTable::GetVariables() const {
    // Rolls come before slots to match ImportVariable02 and ImportVariable03: 3 rolls and 2 slots
    // give "3" and then "2".
    return {m_TableID, engine::ToString(m_Rolls), engine::ToString(m_Slots), m_DisplayGroupID};
}

// Reports the first failure only. Unlike the base class's optional IDs, the table and display
// group IDs get no exemption when empty: both are looked up in every case.
std::string ItemDispenserDataTable::OnDataValidate() {
    if (m_Rolls < 1) return "Must have at least 1 Roll";
    if (m_Slots < 1) return "Must have at least 1 Slot";
    if (!ItemTableDB::ContainsCollection(m_TableID))
        return Concat("Table ID (Variable01) ", m_TableID, " doesn't exist");
    if (!ItemDispenserDisplayDB::ContainsCollection(m_DisplayGroupID))
        return Concat("Display Group ID (Variable04) ", m_DisplayGroupID, " doesn't exist");
    return ItemDispenserData::OnDataValidate();
}

Ref<ItemDispenserData> ItemDispenserDB::GetForSummary(std::string_view id) {
    if (auto dispenser = GetOrDefault(id)) return dispenser;
    throw engine::KeyNotFoundException(Concat("ItemDispenser not found: ", id));
}

// Pads the level to two digits: talent "X" at level 3 gives "X03TalUpDsp", at level 12
// "X12TalUpDsp". Rows meant for talent upgrades must carry exactly these IDs.
std::string ItemDispenserDB::GetTalentUpgradeDispenserID(const IDataDictItem& talent, int level) {
    return Format("{0}{1:00}TalUpDsp", talent.ID(), level);
}

// Outfit "X" gives "XUnlkDsp", without a level.
std::string ItemDispenserDB::GetOutfitUnlockDispenserID(const IDataDictItem& outfit) {
    return Format("{0}UnlkDsp", outfit.ID());
}

// Lists the tables in which the rows' checks look up IDs; the key catalog adds its own for the
// item IDs. A check that consults another table needs an entry here as well.
void ItemDispenserDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<ItemSourceDB>(), &TypeOf<RewardSequenceModelDB>(), &TypeOf<ItemTableDB>(),
                         &TypeOf<ItemDispenserDisplayDB>(), &TypeOf<ItemSetDB>()});
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Code asks for these rows by fixed ID, so a table that lacks one of them must fail validation and
// not the later lookup.
std::string ItemDispenserDB::OnDataValidate() {
    constexpr std::string_view required[] = {CheatMobDropsID, AdReviveID, AdReshuffleID, AdCalendarID};
    return ValidateIDsExist(required);
}

std::string ItemDispenserDB::OnSerializeServerJson() {
    Json rows = Json::Array();
    for (const auto& row : *this) {
        const ItemDispenserData::Variables variables = row->GetVariables();
        // Indexes 0 to 3 are valid for every kind, since Variables is a fixed array whose unused
        // places are empty strings. The reward sequence and source IDs are not written.
        rows.Append(Json::Object({{"ID", row->ID()},
                                  {"AllowRPC", row->AllowRPC()},
                                  {"Type", row->Type()},
                                  {"CostItemSetID", row->CostItemSetID()},
                                  {"Variable01", variables[0]},
                                  {"Variable02", variables[1]},
                                  {"Variable03", variables[2]},
                                  {"Variable04", variables[3]}}));
    }
    return rows.Dump(2);
}
