#include "items/sets/item_set.h"

#include "combat/abilities/ability_data.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "items/nesting.h"

using engine::Json;

QUOR_REGISTER(ItemSetData) {
    QUOR_FIELDS(m_GroupID, m_ItemID, m_Quantity);
}

QUOR_REGISTER(ItemSetCollection) {}
QUOR_REGISTER(ItemSetDB) {}

namespace {

void RequireID(const std::string& id, std::string_view name) {
    if (id.empty()) throw engine::ArgumentException(Concat("ItemSetData() Cannot create ItemSetData with no ", name));
}

RowList RowsOfNamedSet(const IDataDictItem& row) {
    Ref<IItemSet> set;
    if (!ItemSetDB::TryGetItemSet(dynamic_cast<const ItemSetData&>(row).ItemID(), set)) return {};
    const auto group = Cast<ItemSetCollection>(set);
    return group ? group->Rows() : RowList{Cast<ItemSetData>(set)};
}

} // namespace

Ref<ItemSetData> ItemSetData::Create(std::string dataID, std::string itemID, int32_t quantity, std::string groupID) {
    RequireID(dataID, "id");
    RequireID(itemID, "itemID");
    RequireID(groupID, "groupID");
    auto row = DataBin::Create<ItemSetData>(std::move(dataID));
    row->m_GroupID = std::move(groupID);
    row->m_ItemID = std::move(itemID);
    row->m_Quantity = quantity;
    return row;
}

void ItemSetData::GetItems(Inventory& inventory) const {
    inventory.clear();
    if (m_ItemID.empty()) return;

    const NestingGuard guard(*this);
    const InventoryPool::Lease nested;
    if (ItemSetDB::TryGetItems(m_ItemID, *nested)) {
        for (const auto& [id, count] : *nested) inventory.Increase(id, int64_t{count} * m_Quantity);
    } else {
        inventory.Increase(m_ItemID, m_Quantity);
    }
}

void ItemSetData::GetItems(ItemsByRow& items) const {
    items.clear();
    if (m_ItemID.empty()) return;

    const InventoryPool::Lease counts;
    GetItems(*counts);
    AddExactRanges(items[const_cast<ItemSetData*>(this)], *counts);
}

std::string ItemSetData::OnDataValidate() {
    if (std::string error = ValidateNesting(*this, RowsOfNamedSet); !error.empty()) return error;
    if (m_ItemID.empty() || KeyCatalog::CatalogContains(m_ItemID) || ItemSetDB::Contains(m_ItemID) ||
        AbilityDB::Contains(m_ItemID))
        return {};
    return Concat("Can't find Item ID ", m_ItemID, " in KeyCatalog or ItemSetDB");
}

void ItemSetCollection::GetItems(Inventory& items) const {
    items.clear();
    const InventoryPool::Lease ofRow;
    for (const auto& row : *this) {
        row->GetItems(*ofRow);
        items.Combine(*ofRow);
    }
}

void ItemSetCollection::GetItems(ItemsByRow& items) const {
    items.clear();
    const CollectionPool<ItemsByRow>::Lease ofRow;
    for (const auto& row : *this) {
        row->GetItems(*ofRow);
        for (const auto& [source, ranges] : *ofRow) AddRanges(items[source], ranges);
    }
}

bool ItemSetDB::TryGetItemSet(std::string_view setID, Ref<IItemSet>& set) {
    Ref<ItemSetCollection> group;
    Ref<ItemSetData> row;
    set = nullptr;
    if (TryGetCollection(setID, group)) {
        set = group;
    } else if (!setID.empty() && TryGet(setID, row)) {
        set = row;
    }
    return !set.IsEmpty();
}

Ref<IItemSet> ItemSetDB::GetItemSet(std::string_view setID) {
    Ref<IItemSet> set;
    if (TryGetItemSet(setID, set)) return set;
    throw engine::KeyNotFoundException(Concat("ItemSet with ID ", setID, " does not exist"));
}

bool ItemSetDB::ContainsItemSet(std::string_view setID) {
    return ContainsCollection(setID) || Contains(setID);
}

bool ItemSetDB::TryGetItems(std::string_view setID, Inventory& items) {
    items.clear();
    Ref<IItemSet> set;
    if (!TryGetItemSet(setID, set)) return false;
    set->GetItems(items);
    return true;
}

void ItemSetDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
    dependencies.push_back(&TypeOf<AbilityDB>());
}

std::string ItemSetDB::OnSerializeServerJson() {
    Json rows = Json::Array();
    for (const auto& row : CastRows<ItemSetData>(Rows())) {
        rows.Append(Json::Object({{"ID", row->ID()},
                                  {"GroupID", row->GroupID()},
                                  {"ItemID", row->ItemID()},
                                  {"Quantity", row->Quantity()}}));
    }
    return rows.Dump(2);
}
