/*
 * Resolves, validates and pays out the rows of loot tables, with one subclass for each kind of
 * thing that a row can name. `OnDataPostImport` turns the requirement ID into requirement objects,
 * and `OnDataValidate` and `RequirementsMet` both read that list, so it has to run before them. A
 * pull reaches a row through `PullItem`, which gives a payout and its cost in rolls. A row that
 * names a table starts a new `ItemTable`, so tables and rows call each other in turn until an item
 * or filter row answers.
 */
#include "items/loot/item_table_data.h"

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table.h"
#include "items/loot/item_table_requirement.h"
#include "items/nesting.h"
#include "items/sets/filtered_item.h"

using engine::Json;

QUOR_REGISTER(ItemTableData) {
    QUOR_FIELDS(m_TableID, m_IsEnabled, m_Type, m_ItemID, m_RequirementID, m_Guaranteed, m_Random, m_Unique,
                m_QuantityMin, m_QuantityMax, m_Weight, m_Requirements);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(ItemTableDataItem) {}
QUOR_REGISTER(ItemTableDataFilteredItem) {}
QUOR_REGISTER(ItemTableDataTable) {}
QUOR_REGISTER(ItemTableDB) {}

namespace {

using RangesLease = CollectionPool<ItemRanges>::Lease;

[[noreturn]] void ThrowNotImplemented(const ItemTableData& row) {
    throw engine::NotSupportedException("Derived classes must implement this. Type: " + row.GetType().Name());
}

// Children of a row for the nesting walks: only a row that names a known table has some. Item
// rows, filter rows and unknown table IDs give an empty list, which ends the walk on that branch.
RowList RowsOfNamedTable(const IDataDictItem& row) {
    const auto* nesting = dynamic_cast<const ItemTableDataTable*>(&row);
    Ref<ItemTableDB::Collection> table;
    return nesting && ItemTableDB::TryGetCollection(nesting->ItemID(), table) ? table->Rows() : RowList();
}

} // namespace

Ref<ItemTableData> ItemTableData::DuplicateAndSetTableID(const Ref<ItemTableData>& row, std::string dataID,
                                                         std::string tableID, std::string requirementID) {
    Ref<ItemTableData> copy = engine::Clone(row);
    copy->m_ID = std::move(dataID);
    copy->m_TableID = std::move(tableID);
    copy->m_RequirementID = std::move(requirementID);
    // Must follow the new requirement ID: it rebuilds the requirement list, which would otherwise
    // not match that ID.
    copy->OnDataPostImport();
    return copy;
}

int32_t ItemTableData::GetQuantity() const {
    // With 2 and 5 the draw runs over 1 to 4 and gives 2 to 5. A minimum of 0 or less, or a
    // maximum of 0 beside a minimum of 3, skips the draw.
    if (m_QuantityMin <= 0 || m_QuantityMax <= m_QuantityMin) return m_QuantityMin;
    // Shifted down by one, so that the largest count can be the maximum.
    return engine::Random::Range(m_QuantityMin - 1, m_QuantityMax) + 1;
}

MinMax ItemTableData::QuantityRange() const {
    // A maximum below 1 counts as not set: 3 and 0 give the range 3 to 3, in line with what
    // `GetQuantity` gives.
    return {static_cast<float>(m_QuantityMin), static_cast<float>(m_QuantityMax >= 1 ? m_QuantityMax : m_QuantityMin)};
}

bool ItemTableData::RequirementsMet(const ItemTablePullContext& context) const {
    // Every requirement must hold, and the first that fails ends the check. An empty list passes,
    // so a row without a requirement ID has no condition.
    return std::ranges::all_of(m_Requirements, [&](const auto& requirement) { return requirement->Evaluate(context); });
}

std::vector<Ref<ItemTableData>> ItemTableData::GetNestedRows() const {
    return CastRows<ItemTableData>(CollectNestedRows(*this, RowsOfNamedTable));
}

Ref<ItemTablePull> ItemTableData::PullItem(const ItemTablePullResult&, const ItemTablePullContext&, int&) const {
    throw engine::NotSupportedException("Derived classes must implement this");
}

void ItemTableData::GetProbabilities(const ItemTablePullContext&, ItemChances&) const {
    ThrowNotImplemented(*this);
}

void ItemTableData::GetAllPossibleItems(const ItemTablePullContext& context, ItemRanges& items,
                                        bool enforceRequirements) const {
    if (!enforceRequirements || RequirementsMet(context)) GetAllPossibleItemsInternal(context, items);
}

void ItemTableData::GetAllPossibleItemsInternal(const ItemTablePullContext&, ItemRanges&) const {
    ThrowNotImplemented(*this);
}

void ItemTableData::OnDataPostImport() {
    m_Requirements.clear();
    if (m_RequirementID.empty()) return;

    Ref<ItemTableRequirementCollection> group;
    Ref<ItemTableRequirementData> single;
    // A group wins over a single requirement with the same ID, and all of its members then have to
    // hold. An ID that matches neither leaves the list empty, which `OnDataValidate` reports.
    if (ItemTableRequirementDB::TryGetCollection(m_RequirementID, group)) {
        m_Requirements = group->List();
    } else if (ItemTableRequirementDB::TryGet(m_RequirementID, single)) {
        m_Requirements.push_back(single);
    }
}

std::string ItemTableData::OnDataValidate() {
    if (m_ItemID.empty()) return "ItemID cannot be empty";
    if (std::string error = ValidateItemID(); !error.empty()) return error;
    // A requirement ID beside an empty list is the sign that the lookup in `OnDataPostImport`
    // found nothing.
    if (m_RequirementID.empty() || HasRequirements()) return {};
    return "Couldn't find ItemTableRequirement with ID: " + m_RequirementID;
}

std::string ItemTableData::ValidateItemID() const {
    throw engine::NotSupportedException("Derived classes must implement this");
}

const engine::Type* ItemTableData::TypeNameToClassName(const std::string& type, const std::string&) const {
    // The "Type" text completes the class name: "FilteredItem" finds `ItemTableDataFilteredItem`.
    // Renaming a subclass therefore breaks the tables that use it.
    return engine::TypeTable::Find("ItemTableData" + type);
}

Ref<ItemTableDataItem> ItemTableDataItem::CreateGuaranteedItem(std::string dataID, std::string tableID,
                                                               std::string itemID, int32_t quantity,
                                                               std::string requirementID) {
    auto row = Create<ItemTableDataItem>(std::move(dataID));
    row->m_TableID = std::move(tableID);
    row->m_IsEnabled = true;
    row->m_Type = "Item";
    row->m_ItemID = std::move(itemID);
    row->m_RequirementID = std::move(requirementID);
    row->m_Guaranteed = true;
    // Equal bounds make `GetQuantity` return exactly this number, without a draw.
    row->m_QuantityMin = quantity;
    row->m_QuantityMax = quantity;
    row->m_Weight = 1;
    row->OnDataPostImport();
    return row;
}

Ref<ItemTablePull> ItemTableDataItem::PullItem(const ItemTablePullResult&, const ItemTablePullContext&,
                                               int& rolls) const {
    // One roll whatever the quantity: a row that pays 50 pieces costs the same as one that pays 1.
    rolls = 1;
    return New<ItemTablePull>(this, GetQuantity());
}

void ItemTableDataItem::GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const {
    if (!RequirementsMet(context)) return;
    probabilities.clear();
    if (!m_ItemID.empty()) probabilities[m_ItemID] = 1;
}

void ItemTableDataItem::GetAllPossibleItemsInternal(const ItemTablePullContext&, ItemRanges& items) const {
    AddRange(items, m_ItemID, QuantityRange());
}

std::string ItemTableDataItem::ValidateItemID() const {
    return KeyCatalog::CatalogContains(m_ItemID) ? ""
                                                 : Concat("ItemID ", m_ItemID, " does not exist in any KeyCatalog");
}

Ref<ItemTablePull> ItemTableDataFilteredItem::PullItem(const ItemTablePullResult&, const ItemTablePullContext&,
                                                       int& rolls) const {
    const RangesLease items;
    GetFilteredItems(*items);
    if (items->empty()) return nullptr;

    // The items are equally likely, whatever their own ranges: with 4 items the index runs from 0
    // to 3. An empty list has no index to draw, hence the return above.
    const auto& [itemID, range] = At(items->values_container(), engine::Random::Range(0, CountOf(*items)));
    const int64_t quantity = GetQuantity();
    rolls = 1;
    // Row quantity times a value from the item's own range: 2 and 3 pay out 6. The product is
    // formed in 64 bits and capped to fit `int32_t`, so large values do not wrap. The item is
    // passed as an override, because this row's item ID names the filter.
    return New<ItemTablePull>(this, engine::Saturate<int32_t>(quantity * MinMax::RandomValueAsInt(range)), itemID);
}

void ItemTableDataFilteredItem::GetProbabilities(const ItemTablePullContext& context,
                                                 ItemChances& probabilities) const {
    if (!RequirementsMet(context)) return;
    const RangesLease items;
    GetFilteredItems(*items);
    probabilities.clear();
    for (const auto& item : *items) probabilities[item.first] = 1 / static_cast<float>(items->size());
}

void ItemTableDataFilteredItem::GetAllPossibleItemsInternal(const ItemTablePullContext&, ItemRanges& items) const {
    const RangesLease filtered;
    GetFilteredItems(*filtered);
    AddRanges(items, *filtered);
}

std::string ItemTableDataFilteredItem::ValidateItemID() const {
    if (FilteredItemDB::Contains(m_ItemID)) return {};
    return Concat("ItemID '", m_ItemID, "' must refer to an existing FilteredItemData->ID");
}

void ItemTableDataFilteredItem::GetFilteredItems(ItemRanges& items) const {
    const Ref<FilteredItemData> filter = FilteredItemDB::GetOrDefault(m_ItemID);
    if (!filter) throw engine::KeyNotFoundException("Cannot find FilteredItem with ID: " + m_ItemID);
    filter->GetItems(items);
}

Ref<ItemTablePull> ItemTableDataTable::PullItem(const ItemTablePullResult& topLevelResult,
                                                const ItemTablePullContext& context, int& rolls) const {
    RequireTable();
    const NestingGuard guard(*this);
    rolls = GetQuantity();
    // One slot, with the quantity as rolls: a quantity of 3 gives the nested table three rolls for
    // one item, and the same 3 is this row's cost. The top-level result is handed down unchanged,
    // so that unique rows at any depth can be judged against the outermost pull.
    const ItemTablePullResult nested = ItemTable(m_ItemID).Pull(1, rolls, topLevelResult, context);
    if (nested.Count() == 0) return nullptr;

    Ref<ItemTablePull> pull = nested.GetPull(0);
    // Each level overwrites this on the way out, so the last write, by the outermost row, stays.
    // `Row` keeps naming the row that made the item.
    pull->RootRow = this;
    return pull;
}

void ItemTableDataTable::GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const {
    const NestingGuard guard(*this);
    probabilities.clear();
    // An unknown table yields no chances here, whereas `PullItem` throws for it.
    if (ItemTableDB::ContainsCollection(m_ItemID)) ItemTable(m_ItemID).GetProbabilities(context, probabilities);
}

void ItemTableDataTable::GetAllPossibleItemsInternal(const ItemTablePullContext& context, ItemRanges& items) const {
    RequireTable();
    const NestingGuard guard(*this);
    ItemTable(m_ItemID).GetAllPossibleItems(context, items);
}

std::string ItemTableDataTable::ValidateItemID() const {
    if (ItemTableDB::ContainsCollection(m_ItemID)) return ValidateNesting(*this, RowsOfNamedTable);
    return Concat("ItemID '", m_ItemID, "' must refer to an existing ItemTableData->TableID");
}

void ItemTableDataTable::RequireTable() const {
    if (!ItemTableDB::ContainsCollection(m_ItemID)) {
        throw engine::KeyNotFoundException("Cannot find ItemTable with ID: " + m_ItemID);
    }
}

void ItemTableDB::AddValidationDependencies(TypeList& dependencies) {
    // The `ValidateItemID` overrides look IDs up in the filter table and the key catalogs, so both
    // are dependencies.
    dependencies.push_back(&TypeOf<FilteredItemDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

std::string ItemTableDB::OnSerializeServerJson() {
    Json rows = Json::Array();
    for (const auto& row : CastRows<ItemTableData>(Rows())) {
        rows.Append(Json::Object({{"ID", row->ID()},
                                  {"TableID", row->TableID()},
                                  {"Enabled", row->IsEnabled()},
                                  {"Type", row->Type()},
                                  {"ItemID", row->ItemID()},
                                  {"RequirementID", row->RequirementID()},
                                  {"Guaranteed", row->IsGuaranteed()},
                                  {"Random", row->IsRandom()},
                                  {"Unique", row->IsUnique()},
                                  {"MaxRollsPerPull", 0},
                                  {"QuantityMin", row->QuantityMin()},
                                  {"QuantityMax", row->QuantityMax()},
                                  {"Weight", row->Weight()}}));
    }
    return rows.Dump(2);
}
