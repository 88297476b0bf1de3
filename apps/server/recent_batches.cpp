/*
 * Keeps a list of batch IDs for each feature within the account's state. `TakeNew` searches the
 * feature's list, and puts an unknown ID at its end.
 */
#include "apps/server/recent_batches.h"

#include <algorithm>

namespace server {

using engine::Json;

RecentBatches::RecentBatches(Account& account, std::string_view feature) : m_Account(account), m_Feature(feature) {}

bool RecentBatches::TakeNew(std::string_view batchID) {
    if (batchID.empty()) return true;
    Json& all = m_Account.State("recent_batches");
    Json* kept = all.Find(m_Feature);
    if (!kept || !kept->IsArray()) kept = &all.Set(m_Feature, Json::Array());
    std::vector<Json>& ids = kept->Items();
    if (std::ranges::any_of(ids, [&](const Json& id) { return id.IsString() && id.AsString() == batchID; }))
        return false;
    ids.emplace_back(batchID);
    // The oldest stand first, so a 65th ID pushes out the first, which would then count as new
    // again.
    if (ids.size() > Kept) ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(Kept));
    return true;
}

} // namespace server
