#pragma once

#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace test {

/// Initialises the analytics manager as start-up does, and gives the player's consent.
void StartAnalytics();
/// The parameters of the events that have reached the service, oldest first: those of one name, or else all.
std::vector<engine::Json> SentEvents(std::string_view name = {});

} // namespace test
