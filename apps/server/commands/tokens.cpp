#include "apps/server/campaign_progress.h"
#include "apps/server/command.h"
#include "apps/server/run_tokens.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace server {

namespace {

constexpr int64_t SecondsPerDay = 24 * 60 * 60;

/// Whether the ID is a row of one of the token tables that the token catalog lists.
bool IsToken(const Tables& tables, std::string_view id) {
    return tables.Find("TokenCatalogData", id) != nullptr;
}

/// Whether the server's record of the account meets the condition that unlocks the feature, as the client's feature
/// rules read it: the best room of a chapter, the account's age in days, the flavour, or a count of a key. A kind
/// that they do not know unlocks nothing.
bool MeetsCondition(const Call& call, const Json& feature) {
    const Account& account = call.GetAccount();
    const std::string& kind = feature.At("ConditionType").AsString();
    const std::string& key = feature.At("ConditionKey").AsString();
    const Json& given = feature.At("ConditionValue");
    int64_t value = 0;
    if (given.IsNumber()) {
        value = given.AsInt64();
    } else if (!given.IsString() || !engine::TryParse(given.AsString(), value)) {
        return false;
    }
    const int64_t count = account.Count(key);
    if (kind == "Room") return CampaignProgress(account).RoomIndex(key) >= value;
    if (kind == "Days") return std::max<int64_t>(0, (call.Now() - account.CreationTime) / SecondsPerDay) >= value;
    if (kind == "TavorinBuild") return value != 0 && account.IsTavorin;
    if (kind == "KeyCGreater") return count > value;
    if (kind == "KeyCGreaterEqual") return count >= value;
    if (kind == "KeyCEqual") return count == value;
    if (kind == "KeyCLess") return count < value;
    if (kind == "KeyCLessEqual") return count <= value;
    return false;
}

/// How much of a claim of the token the account has earned: a run token for each run that the server took, a
/// feature's token once its condition holds, and any other token as claimed. A development server takes a feature's
/// token as claimed, since the cheat menu unlocks features.
int64_t Earned(const Call& call, const std::string& id, int64_t count) {
    if (RunTokens::IsRunToken(id)) return RunTokens::Take(call.GetAccount(), id, count);
    const Json* feature = call.GetTables().Find("FeatureTokenData", id);
    if (!feature || call.GetWorld().Development) return count;
    if (!feature->At("Enabled").AsBool() || !MeetsCondition(call, *feature)) return 0;
    return std::clamp<int64_t>(1 - call.GetAccount().Count(id), 0, count);
}

} // namespace

// A claim carries only tokens: the catalog of token tables says which IDs those are, and anything else, a currency
// say, is left out with a line in the log, so that the rest of the batch stands. A token need not be known to every
// client, and a refusal would cost the player the rest of the batch, so only claims that no client makes are refused:
// those that take something away. The tokens that decide requirements, rewards and tasks, those that count runs and
// those that unlock features, are bounded by what the server knows of the account, as a run's gains are: a claim
// beyond that is cut, with a line in the log.
QUOR_SERVER_COMMAND(Offline, "item.add_tokens") {
    const Inventory claimed = call.Counts("tokens");
    Inventory tokens;
    for (const auto& [id, count] : claimed) {
        if (count < 0) throw Refusal(Concat("A claim cannot take '", id, "' away"));
        if (!IsToken(call.GetTables(), id)) {
            engine::Log::Warning(Concat("item.add_tokens leaves out '", id, "', which is no token"));
            continue;
        }
        const int64_t earned = Earned(call, id, count);
        if (earned < count)
            engine::Log::Warning(Concat("item.add_tokens adds ", earned, " of ", count, " '", id,
                                        "': the server's record of the account allows no more"));
        if (earned > 0) tokens.Increase(id, earned);
    }
    call.GetAccount().Apply(tokens);
    return {};
}

} // namespace server
