/*
 * Builds the four commands about links between accounts and sign-ins, and registers the types that
 * their answers are read into. The constructors only fill the payload; sending is left to the
 * caller. TryLink and SetLink carry identical fields and differ in the command name alone, so a
 * refused TryLink can be followed by a SetLink with the same values.
 */
#include "account/link/link_commands.h"

#include "account/account_record.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "platform/social/social_util.h"

// A member added to the struct has to be listed here too before the registration covers it.
QUOR_REGISTER(AccountInfo) {
    QUOR_FIELDS(level, chapter, user_id);
}

QUOR_REGISTER(LinkStatusInfo) {
    QUOR_FIELDS(islinked, platform_user_id);
}

QUOR_REGISTER(AccountTryLinkResponse) {
    QUOR_FIELDS(isSuccess, local_acct_info, conflicted_acct_info);
}

QUOR_REGISTER(AccountGetLinkResponse) {
    QUOR_FIELDS(user_id, password);
}

QUOR_REGISTER(AccountHasLinksResponse) {
    QUOR_FIELDS(links);
}

std::string AccountInfo::ToString() const {
    // Prints the level as players see it, so a stored level of 4 appears as 5; the chapter is
    // printed as stored.
    return Format("AccountInfo[id: {0} level: {1} chapter:{2}]", user_id, DisplayLevel(), chapter);
}

std::string LinkStatusInfo::ToString() const {
    return Format("AccountLinksInfo[islinked: {0} platform_user_id: {1}]", islinked, platform_user_id);
}

namespace QuorRPC::Command {

namespace {

/// Both ways of linking name the sign-in, and the account with its password.
void AddLinkPayload(RPC::Command& command, std::string_view userID, std::string_view platformUserID,
                    SocialAuthenticatorType linkType, std::string_view password, std::string_view token) {
    // These names must agree with the ones that GetLink writes by hand below.
    command.AddToPayload("platform_user_id", platformUserID);
    // The platform goes out as its code rather than as the enum's number.
    command.AddToPayload("platform", SocialUtil::GetAuthenticatorPlatformCode(linkType));
    command.AddToPayload("user_id", userID);
    command.AddToPayload("password", password);
    command.AddToPayload("platform_token", token);
}

} // namespace

TryLink::TryLink(std::string_view userID, std::string_view platformUserID, SocialAuthenticatorType linkType,
                 std::string_view password, std::string_view token)
    : RPC::Command("social.try_link", Flags{}) {
    AddLinkPayload(*this, userID, platformUserID, linkType, password, token);
}

SetLink::SetLink(std::string_view userID, std::string_view socialID, SocialAuthenticatorType linkType,
                 std::string_view password, std::string_view token)
    : RPC::Command("social.set", Flags{}) {
    AddLinkPayload(*this, userID, socialID, linkType, password, token);
}

// Sends no account ID or password, because those are what the answer brings; the token alone
// vouches for the sign-in.
GetLink::GetLink(std::string_view socialID, SocialAuthenticatorType linkType, std::string_view token)
    : RPC::Command("social.get", Flags{}) {
    AddToPayload("platform_user_id", socialID);
    AddToPayload("platform", SocialUtil::GetAuthenticatorPlatformCode(linkType));
    AddToPayload("platform_token", token);
}

HasLink::HasLink(std::string_view userID) : RPC::Command("social.has_link", Flags{}) {
    AddToPayload("user_id", userID);
    // An account's links are shown only to the holder of its password, which the record keeps.
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    // The record's password goes along only if the record holds this very account. For any other
    // ID an empty one is sent, so one account's password is never sent under another's ID.
    AddToPayload("password", record && record->HasLocal() && record->AccountID() == userID ? record->Password() : "");
}

} // namespace QuorRPC::Command
