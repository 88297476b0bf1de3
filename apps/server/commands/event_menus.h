#pragma once

#include "apps/server/command.h"

namespace server {

/// Sets each event milestone's best-run token from a run's delta: "EVTK_HighScore_" and the milestone component's ID
/// becomes the larger of the held count and the run's points. Whatever the device sent for those tokens is left out.
void DeriveEventBestRuns(const Tables& tables, const Account& account, Inventory& delta);
/// Whether the item is a best-run token, which the server sets itself.
bool IsBestRunToken(std::string_view itemID);

/// Pays the piggy banks that a store item sells, as part of its purchase: for each running event whose piggy-bank
/// component sells `storeItemID`, the event currency held, up to the exchange's `MaxInAmount`, is exchanged into its
/// out item, and the event is expired. Returns whether any bank was paid.
bool PayPiggyBanks(Call& call, const std::string& storeItemID);

} // namespace server
