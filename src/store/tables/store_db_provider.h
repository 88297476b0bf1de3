#pragma once

#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/ref.h"

class StoreGroupData;
class StoreItemData;

/// How the account's store reads the store tables.
class IStoreItemProvider : public virtual Object {
public:
    virtual bool TryGetItem(std::string_view id, Ref<StoreItemData>& item) const = 0;
    /// In sheet order.
    virtual std::vector<Ref<StoreItemData>> GetEnabledItems() const = 0;
    virtual std::vector<Ref<StoreGroupData>> GetEnabledGroups() const = 0;
    /// Empties the list, then fills it with the enabled tabs of that store, in table order.
    virtual void GetGroupsByID(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const = 0;
};

/// The live tables.
class StoreDBProvider : public IStoreItemProvider {
public:
    bool TryGetItem(std::string_view id, Ref<StoreItemData>& item) const override;
    std::vector<Ref<StoreItemData>> GetEnabledItems() const override;
    std::vector<Ref<StoreGroupData>> GetEnabledGroups() const override;
    void GetGroupsByID(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const override;
};
