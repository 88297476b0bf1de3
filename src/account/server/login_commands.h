#pragma once

#include <string_view>

#include "account/server/login_response.h"
#include "network/rpc/command.h"

// Both are answered by `LoginResponse`. `location` is the device's country code, or empty; `initInvNum` is the version
// of the initial inventory that the device has already given the account, or -1.
namespace QuorRPC::Command {

/// Logs in to the account of the account record. Throws when there is none.
class Login : public RPC::Command {
public:
    Login(std::string_view location, int32_t initInvNum);

    bool UpdateServerTime() const override { return true; }
};

/// Makes a new account.
class Create : public RPC::Command {
public:
    Create(std::string_view location, int32_t initInvNum);

    bool UpdateServerTime() const override { return true; }
};

} // namespace QuorRPC::Command
