#include "platform/social/social_util.h"

#include "core/game_util.h"
#include "core/logging/debug_util.h"

namespace QuorRPC::Command::SocialUtil {

using enum SocialAuthenticatorType;

std::string GetAuthenticatorPlatformCode(SocialAuthenticatorType linkType) {
    switch (linkType) {
        case FirstParty: return GameUtil::IsAndroidBuild() ? "GP" : "SA";
        case Facebook: return "FB";
        case Tavorin: return "QX";
        case AmazonPrime: return "PM";
        case Undefined: break;
    }
    Core::DebugUtil::DevException("Not a supported social authententicator: {0}", linkType);
    return {};
}

bool TryGetAuthenticatorPlatformFromCode(std::string_view code, SocialAuthenticatorType& authenticatorType) {
    authenticatorType = Undefined;
    for (const SocialAuthenticatorType type : {FirstParty, Facebook, Tavorin, AmazonPrime}) {
        if (GetAuthenticatorPlatformCode(type) != code) continue;
        authenticatorType = type;
        return true;
    }
    if (code != "GP" && code != "SA") {
        Core::DebugUtil::DevException(Concat("Not a supported social authenticator code: ", code));
    }
    return false;
}

} // namespace QuorRPC::Command::SocialUtil
