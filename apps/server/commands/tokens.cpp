#include "apps/server/command.h"
#include "engine/base/format.h"

namespace server {

// A token need not have a row, and a refusal would cost the player the rest of the batch. So only claims that no
// client makes are refused: those that take something away.
QUOR_SERVER_COMMAND(Offline, "item.add_tokens") {
    const Inventory tokens = call.Counts("tokens");
    for (const auto& [id, count] : tokens) {
        if (count < 0) throw Refusal(Concat("A claim cannot take '", id, "' away"));
    }
    call.GetAccount().Apply(tokens);
    return {};
}

} // namespace server
