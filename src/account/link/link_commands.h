#pragma once

#include <string>
#include <string_view>

#include "engine/base/containers.h"
#include "network/rpc/command.h"

enum class SocialAuthenticatorType : int32_t;

/// Enough of an account for a player to recognise it.
struct AccountInfo {
    /// Counted from 0.
    int32_t level = 0;
    int32_t chapter = 0;
    std::string user_id;

    int64_t DisplayLevel() const { return int64_t{level} + 1; }
    std::string ToString() const;
};

struct LinkStatusInfo {
    bool islinked = false;
    std::string platform_user_id;

    std::string ToString() const;
};

struct AccountTryLinkResponse : virtual Object {
    /// False when the sign-in belongs to another account.
    bool isSuccess = false;
    AccountInfo local_acct_info;
    AccountInfo conflicted_acct_info;
};

struct AccountGetLinkResponse : virtual Object {
    /// Empty when the sign-in has no account.
    std::string user_id;
    std::string password;
};

struct AccountHasLinksResponse : virtual Object {
    /// By platform code.
    OrderedMap<std::string, LinkStatusInfo> links;
};

// None of these needs a session. A command that names a sign-in carries its proof, the authenticator's token, which
// the server checks before it hands over or binds an account.
namespace QuorRPC::Command {

/// Answered by `AccountTryLinkResponse`.
class TryLink : public RPC::Command {
public:
    /// The server links only for the holder of the account's password.
    TryLink(std::string_view userID, std::string_view platformUserID, SocialAuthenticatorType linkType,
            std::string_view password, std::string_view token);
};

/// Links the sign-in even if it belongs to another account.
class SetLink : public RPC::Command {
public:
    SetLink(std::string_view userID, std::string_view socialID, SocialAuthenticatorType linkType,
            std::string_view password, std::string_view token);
};

/// Answered by `AccountGetLinkResponse`.
class GetLink : public RPC::Command {
public:
    GetLink(std::string_view socialID, SocialAuthenticatorType linkType, std::string_view token);
};

/// Answered by `AccountHasLinksResponse`.
class HasLink : public RPC::Command {
public:
    explicit HasLink(std::string_view userID);
};

} // namespace QuorRPC::Command
