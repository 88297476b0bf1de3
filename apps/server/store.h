#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/server/account.h"
#include "engine/storage/database.h"

namespace server {

/// One login's right to send numbered messages.
struct Session {
    /// Grows with every login.
    int64_t Serial = 0;
    std::string AccountID;
    /// The operator's count of conflicts at the login.
    int64_t Conflicts = 0;
    /// The last message that succeeded, and what is needed to answer it again.
    int64_t LastNumber = 0;
    std::string LastRequestDigest;
    std::string LastReply;
};

/// A sign-in of some platform.
struct SignIn {
    std::string Platform;
    std::string PlatformUserID;
};

/// A purchase that the test store has taken payment for. Its receipt and transaction ID are not stored: they follow
/// from the serial and the store's key.
struct IssuedReceipt {
    int64_t Serial = 0;
    std::string AccountID;
    std::string ProductID;
    int64_t Issued = 0;
    /// The store item that the receipt was granted for, on the account that paid it; empty while it is not.
    bool Redeemed = false;
    /// The game has told the test store that it has dealt with the purchase.
    bool Acknowledged = false;
};

/// Everything that the backend remembers, in one SQLite file. Passwords and session IDs are kept only as digests.
class Store {
public:
    explicit Store(const std::filesystem::path& file);

    void Transact(const std::function<void()>& work) { m_Database.Transact(work); }

    /// The backend's own values. An absent one is empty.
    std::string GetValue(std::string_view key);
    void SetValue(std::string_view key, std::string_view value);

    /// Throws a `Refusal` for an unknown account.
    Account LoadAccount(const TableSets& variants, std::string_view id);
    void SaveAccount(const Account& account);

    /// Makes one more password, so that the account's other devices keep theirs.
    std::string IssuePassword(std::string_view accountID);
    bool IsPassword(std::string_view accountID, std::string_view password);

    /// Gives the new session's ID.
    std::string OpenSession(std::string_view accountID, int64_t conflicts);
    std::optional<Session> FindSession(std::string_view id);
    void SaveSession(const Session& session);
    /// Whether a later login of the same account has sent a message.
    bool IsSuperseded(const Session& session);
    /// The key follows from the ID, so even a session that is not known can be told so.
    std::string SessionKey(std::string_view sessionID);

    /// Whether the digest is that of the sign-in's secret at the identity service. The first sign-in of a user sets it.
    bool SignInIdentity(const SignIn& signIn, std::string_view secretDigest);

    /// Empty when the sign-in belongs to no account.
    std::string FindOwner(const SignIn& signIn);
    /// Takes the sign-in from its owner, and replaces the account's own of that platform.
    void Link(const SignIn& signIn, std::string_view accountID);
    std::vector<SignIn> LinksOf(std::string_view accountID);

    /// Records a payment; `digest` is that of its transaction ID, which `serial` gives.
    IssuedReceipt IssueReceipt(std::string_view accountID, std::string_view productID, int64_t issued);
    void SetReceiptDigest(int64_t serial, std::string_view digest);
    std::optional<IssuedReceipt> FindReceipt(std::string_view transactionDigest);
    void MarkRedeemed(int64_t serial);
    void MarkAcknowledged(int64_t serial);
    /// The account's payments that the game has not acknowledged, oldest first.
    std::vector<IssuedReceipt> UnacknowledgedReceipts(std::string_view accountID);

    /// The runs of the account that the server refused as beyond what the tables allow.
    int64_t ValidationFailures(std::string_view accountID);
    void CountValidationFailure(std::string_view accountID);

private:
    engine::Database m_Database;
};

/// Twice as many unpredictable hexadecimal digits.
std::string RandomText(size_t bytes);
std::string DigestOf(std::string_view text);

} // namespace server
