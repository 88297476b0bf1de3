/*
 * Translates between the kinds of identity and the server's codes, with one switch as the only
 * table: the way back tries each kind against it.
 */
#include "platform/social/social_util.h"

#include "core/game_util.h"
#include "core/logging/debug_util.h"

namespace QuorRPC::Command::SocialUtil {

using enum SocialAuthenticatorType;

std::string GetAuthenticatorPlatformCode(SocialAuthenticatorType linkType) {
    switch (linkType) {
        // The first-party code depends on the build, so the same kind gives "AN" on Android and
        // "IO" elsewhere.
        case FirstParty: return GameUtil::IsAndroidBuild() ? "AN" : "IO";
        case SocialNetwork: return "SN";
        case Tavorin: return "QX";
        case Membership: return "MS";
        case Undefined: break;
    }
    Core::DebugUtil::DevException("Not a supported social authententicator: {0}", linkType);
    return {};
}

bool TryGetAuthenticatorPlatformFromCode(std::string_view code, SocialAuthenticatorType& authenticatorType) {
    authenticatorType = Undefined;
    // `Undefined` is left out, as asking for its code would raise the developer error.
    for (const SocialAuthenticatorType type : {FirstParty, SocialNetwork, Tavorin, Membership}) {
        if (GetAuthenticatorPlatformCode(type) != code) continue;
        authenticatorType = type;
        return true;
    }
    // On Android "IO" matches no kind and ends here quietly, with `Undefined` and false.
    if (code != "AN" && code != "IO") {
        Core::DebugUtil::DevException(Concat("Not a supported social authenticator code: ", code));
    }
    return false;
}

} // namespace QuorRPC::Command::SocialUtil
