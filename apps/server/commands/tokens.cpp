#include "apps/server/command.h"
#include "apps/server/run_tokens.h"
#include "engine/base/format.h"
#include "engine/base/log.h"

namespace server {

namespace {

/// Whether the ID is a row of one of the token tables that the token catalog lists.
bool IsToken(const Tables& tables, std::string_view id) {
    return tables.Find("TokenCatalogData", id) != nullptr;
}

} // namespace

// A claim carries only tokens: the catalog of token tables says which IDs those are, and anything else, a currency
// say, is left out with a line in the log, so that the rest of the batch stands. A token need not be known to every
// client, and a refusal would cost the player the rest of the batch, so only claims that no client makes are refused:
// those that take something away. The tokens that count runs follow the runs that the server took, as those decide
// requirements: a claim beyond them is cut, with a line in the log.
QUOR_SERVER_COMMAND(Offline, "item.add_tokens") {
    const Inventory claimed = call.Counts("tokens");
    Inventory tokens;
    for (const auto& [id, count] : claimed) {
        if (count < 0) throw Refusal(Concat("A claim cannot take '", id, "' away"));
        if (!IsToken(call.GetTables(), id)) {
            engine::Log::Warning(Concat("item.add_tokens leaves out '", id, "', which is no token"));
        } else {
            const int64_t allowed = RunTokens::IsRunToken(id) ? RunTokens::Take(call.GetAccount(), id, count) : count;
            if (allowed < count)
                engine::Log::Warning(Concat("item.add_tokens adds ", allowed, " of ", count, " '", id,
                                            "': the server took no more runs than that"));
            tokens.Increase(id, allowed);
        }
    }
    call.GetAccount().Apply(tokens);
    return {};
}

} // namespace server
