#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace server {

class Store;
struct SignIn;

/// The identity service that the desktop's sign-ins use in place of a platform's. A platform user signs in with the
/// secret that its first sign-in set, and is given a token that names it; the game server hands over or binds an
/// account only against such a token, which no client can make for a user that it cannot sign in as.
///
/// A token is the Base64 of {platform, user, expires}, a point, and the hexadecimal HMAC-SHA-256 of the first part
/// with a key that this server alone holds.
class IdentityService {
public:
    static constexpr std::string_view KeyName = "identityKey";
    /// As long as a platform's identity token lasts: the device signs in again at each launch.
    static constexpr int64_t TokenSeconds = 60 * 60;

    /// Answers {platform, user, secret} with {token}; throws a `Refusal` for a secret that is not the user's.
    static engine::Json SignIn(Store& store, const engine::Json& request, int64_t now);
    /// Whether the token names this sign-in, and is still good.
    static bool IsProof(Store& store, const server::SignIn& signIn, std::string_view token, int64_t now);
};

} // namespace server
