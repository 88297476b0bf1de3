#pragma once

#include "platform/social/social_authenticator.h"

/// The two-letter codes by which the game server knows the kinds of identity.
namespace QuorRPC::Command::SocialUtil {

/// A kind without a code is a developer error, and gives an empty text.
std::string GetAuthenticatorPlatformCode(SocialAuthenticatorType linkType);
/// The other platform's first-party code gives false; an unknown one is a developer error as well.
bool TryGetAuthenticatorPlatformFromCode(std::string_view code, SocialAuthenticatorType& authenticatorType);

} // namespace QuorRPC::Command::SocialUtil
