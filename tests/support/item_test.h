#pragma once

#include <ostream>
#include <string>

#include "engine/base/format.h"
#include "items/inventory.h"
#include "items/item_ranges.h"
#include "support/account_test.h"

inline void PrintTo(const Inventory& inventory, std::ostream* out) {
    *out << inventory.ToString();
}

namespace test {

// The header rows of the item sheets, to put rows after.
inline const std::string SetColumns = "ID,GroupID,ItemID,Quantity\n";
inline const std::string FilterColumns = "ID,Type,Variable01,Variable02,Variable03\n";
inline const std::string RequirementColumns = "ID,GroupID,Type,ReqVar01,ReqVar02,ReqVar03\n";
inline const std::string LootColumns =
    "ID,TableID,Enabled,Type,ItemID,RequirementID,Guaranteed,Random,Unique,QuantityMin,QuantityMax,Weight\n";
inline const std::string DispenserColumns =
    "ID,Type,CostItemSetID,SourceID,Variable01,Variable02,Variable03,Variable04\n";
inline const std::string GeneratorColumns = "ID,PeriodSecs,ItemID,Quantity,Max,Type\n";

/// Matches a call that throws an error with this text in it.
inline auto ThrowsText(const std::string& text) {
    return testing::ThrowsMessage<std::exception>(testing::HasSubstr(text));
}

} // namespace test
