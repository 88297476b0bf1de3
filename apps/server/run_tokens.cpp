/*
 * Keeps in the account's state how many run tokens of each ID are owed. `Owe` raises two counts
 * for a run, and `Take` lowers the one that is claimed.
 */
#include "apps/server/run_tokens.h"

#include <algorithm>

#include "apps/server/account.h"
#include "engine/base/format.h"

namespace server {
namespace {

using engine::Json;

constexpr std::string_view StateName = "runTokens";

// An ID not yet held starts at 0, and a negative count lowers it.
void Add(Json& owed, const std::string& tokenID, int64_t count) {
    const Json* held = owed.Find(tokenID);
    owed.Set(tokenID, (held ? held->AsInt64() : 0) + count);
}

} // namespace

bool RunTokens::IsRunToken(std::string_view tokenID) {
    return tokenID == TotalRunsID || tokenID.starts_with(ChapterRunsPrefix);
}

void RunTokens::Owe(Account& account, const std::string& chapterID) {
    Json& owed = account.State(StateName);
    Add(owed, std::string(TotalRunsID), 1);
    Add(owed, Concat(ChapterRunsPrefix, chapterID), 1);
}

int64_t RunTokens::Take(Account& account, const std::string& tokenID, int64_t count) {
    Json& owed = account.State(StateName);
    const Json* held = owed.Find(tokenID);
    // With 3 owed, a claim of 5 takes 3, and a claim of 2 takes 2 and leaves 1. `count` must not
    // be negative, since `clamp` needs its bounds in order.
    const int64_t taken = std::clamp<int64_t>(held ? held->AsInt64() : 0, 0, count);
    if (taken > 0) Add(owed, tokenID, -taken);
    return taken;
}

} // namespace server
