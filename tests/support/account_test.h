#pragma once

#include <string>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "support/rpc_test.h"
#include "support/tables.h"

namespace test {

inline constexpr const char* AccountID = "user-1";

/// The starter tables without their item generators, which would add items and commands of their own.
void LoadAccountTables(SheetTexts replacements = {});

/// A usable reply to a login to `AccountID`, which holds these items.
Ref<LoginResponse> MakeLogin(Inventory items = {});

/// Gives an `EngineTest` an account that holds exactly these items, as after a start without a connection: there is
/// no session, and offline commands stay queued. It calls `LoadAccountTables`, unless the test has loaded
/// its own; `LoadAccountTables(replacements)` keeps those that the account needs.
///
///     test::CreateAccount({{"Cur_Soft", 100}});
Ref<QuorAccount> CreateAccount(const Inventory& items = {});

/// `items` and what a new account starts out wearing, where they hold none of it: the default outfit at its first
/// rank and the default pistol, which the starting gear puts in the weapon slot. A run needs both, or it reports them.
Inventory Wearing(Inventory items = {});

} // namespace test

/// The fixture of tests in which the account talks to a scripted server.
class AccountTest : public RpcTest {
protected:
    /// Takes the login as the login state does, which starts a session, and answers the requests that follow it.
    /// `Commands` leaves those out. Tables are as for `test::CreateAccount`.
    Ref<QuorAccount> LogIn(const Ref<LoginResponse>& login = test::MakeLogin());
    /// The envelopes that the server has received since `LogIn`.
    std::vector<engine::Json> Commands() const;
    /// Those of them that carry this command.
    std::vector<engine::Json> Sent(std::string_view command) const;

private:
    size_t m_LoginRequests = 0;
};
