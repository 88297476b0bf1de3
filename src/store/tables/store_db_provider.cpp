/*
 * Answers the store's queries from the static store tables and keeps no copy, so a call sees the
 * rows that the tables hold at that moment. The list queries leave out disabled rows; the lookup
 * by ID applies no such filter here, so its caller has to check Enabled itself.
 */
#include "store/tables/store_db_provider.h"

#include "store/tables/store_group_data.h"
#include "store/tables/store_item_data.h"

bool StoreDBProvider::TryGetItem(std::string_view id, Ref<StoreItemData>& item) const {
    return StoreItemDB::TryGet(id, item);
}

std::vector<Ref<StoreItemData>> StoreDBProvider::GetEnabledItems() const {
    std::vector<Ref<StoreItemData>> items;
    for (const Ref<StoreItemData>& row : StoreItemDB::GetValues()) {
        if (row->Enabled()) items.push_back(row);
    }
    return items;
}

std::vector<Ref<StoreGroupData>> StoreDBProvider::GetEnabledGroups() const {
    std::vector<Ref<StoreGroupData>> groups;
    for (const Ref<StoreGroupData>& row : StoreGroupDB::GetValues()) {
        if (row->Enabled()) groups.push_back(row);
    }
    return groups;
}

void StoreDBProvider::GetGroupsByID(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const {
    groups.clear();
    Ref<StoreGroupDB::Collection> collection;
    // An unknown store ends here with the list already emptied, so no tabs of an earlier call
    // remain.
    if (!StoreGroupDB::TryGetCollection(groupID, collection)) return;
    for (const Ref<StoreGroupData>& row : *collection) {
        if (row->Enabled() && row->GroupID() == groupID) groups.push_back(row);
    }
}
