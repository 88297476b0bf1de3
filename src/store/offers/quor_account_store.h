#pragma once

#include "engine/base/ref.h"

class StoreItemData;

/// Whether the store would sell an item now.
class IQuorStore : public virtual Object {
public:
    virtual bool IsItemPurchasable(const Ref<StoreItemData>& item) const = 0;
};

/// The account store's answer, with the product check of items paid in money: products are never offered in the
/// streaming service's build, and elsewhere only those that the platform has.
class QuorAccountStore : public IQuorStore {
public:
    bool IsItemPurchasable(const Ref<StoreItemData>& item) const override;
};
