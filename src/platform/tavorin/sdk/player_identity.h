#pragma once

#include "engine/base/containers.h"
#include "engine/base/future.h"

#include <optional>
#include <string>
#include <vector>

namespace Tavorin {

/// A player of the service.
struct PlayerIdentity {
    std::string playerId;
    std::optional<std::string> handle;
};

enum class RequestStatus : int32_t {
    Ok = 0,
    ErrorUnknown = 1000,
    ErrorLimitExceeded = 1002,
    ErrorNetwork,
    ErrorPlatformNotInitialized,
};

enum class PlayerIdentityStatus : int32_t { Ok, NotFound, Unavailable };

struct PlayerIdentityResult {
    PlayerIdentityStatus status{};
    /// Only for `Ok`.
    std::optional<PlayerIdentity> playerIdentity;
};

struct GetPlayerIdentitiesResult {
    RequestStatus status{};
    std::string description;
    /// By player id. Of an id that the service names twice, the first answer counts.
    std::optional<OrderedMap<std::string, PlayerIdentityResult>> identities;
};

/// Looks players of the service up.
namespace TavorinPlayerIdentity {

std::optional<PlayerIdentity> GetCurrentPlayer();
engine::Future<GetPlayerIdentitiesResult> GetPlayerIdentities(const std::vector<std::string>& playerIds);

} // namespace TavorinPlayerIdentity

} // namespace Tavorin
