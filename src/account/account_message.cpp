/*
 * Turns the authenticator type held by a link or restore message into its platform code through
 * one shared helper.
 */
#include "account/account_message.h"

#include "platform/social/social_util.h"

using QuorRPC::Command::SocialUtil::GetAuthenticatorPlatformCode;

std::string AccountMessage::Linked::SocialAuthenticatorCode() const {
    return GetAuthenticatorPlatformCode(AuthenticatorType);
}

std::string AccountMessage::Restored::RestoredAuthenticatorCode() const {
    return GetAuthenticatorPlatformCode(RestoredAuthenticatorType);
}
