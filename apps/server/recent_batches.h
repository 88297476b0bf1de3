#pragma once

#include <cstddef>
#include <string_view>

#include "apps/server/account.h"

namespace server {

/// The IDs of the last updates that one feature of an account applied. A client names each update of counted progress
/// by a batch ID and sends a batch again, under the same ID, when it never saw the reply; the command applies the
/// update only when `TakeNew` says it is new, and answers the same either way. An update without an ID is always new.
class RecentBatches {
public:
    /// How many IDs each feature keeps: far more than a client can have unconfirmed.
    static constexpr size_t Kept = 64;

    RecentBatches(Account& account, std::string_view feature);

    /// True, and remembered, the first time an ID comes.
    bool TakeNew(std::string_view batchID);

private:
    Account& m_Account;
    std::string_view m_Feature;
};

} // namespace server
