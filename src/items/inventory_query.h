#pragma once

#include "items/inventory.h"

/// A read-only view of somebody's holdings.
class IInventoryQuery : public virtual Object {
public:
    /// 0 when none is held.
    virtual int32_t GetCurrentQuantity(std::string_view itemID) = 0;
    /// How much of each cost is still lacking.
    virtual Inventory GetMissingFunds(const Inventory& costs) = 0;
};
