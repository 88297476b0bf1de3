#pragma once

#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable = 0, CarrierDataNetwork = 1, LocalAreaNetwork = 2 };

/// How the device reaches its servers. When the `endpoints` setting names no other machine, they are always in reach.
NetworkReachability GetReachability();

/// Replaces the device's answer until it is called with nothing. While it says `NotReachable`, HTTP transfers fail
/// as they would without a network, those in flight included.
void OverrideReachability(std::optional<NetworkReachability> reachability);
bool IsNetworkSwitchedOff();

} // namespace engine
