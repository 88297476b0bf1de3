#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/json.h"
#include "engine/base/ref.h"
#include "support/forked_client.h"
#include "support/local_backend.h"

class AccountStore;
class SystemPopup;

// The small pack of gems that a new account buys in the test store's sheet, in the tests that kill the client around
// the purchase: what it sells, and how the player buys it.
namespace test {

struct GemPack {
    static constexpr const char* ItemID = "Shop_Gems_Small";
    /// What a new account holds of gems.
    static constexpr int64_t StartingGems = 100;
    /// What the pack gives, and what it costs in US dollars.
    static constexpr int64_t Gems = 80;
    static constexpr double Price = 0.99;
};

/// The test store's sheet, as a launch of the client shows it; build it once the client is logged in.
Ref<SystemPopup> BuildPaymentSheet();

/// Asks the store for the item, waits for the sheet, lets the player take `pause` seconds over it, and presses Buy.
void BuyInTheSheet(AccountStore& store, std::string_view itemID, const Ref<SystemPopup>& sheet, const Await& await,
                   float pause = 0);

/// Logs `inspector` in as the account that a launch reported, and gives the server's record of its user.
engine::Json LogInAsReported(BackendClient& inspector, const engine::Json& report);

} // namespace test
