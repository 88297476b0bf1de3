#pragma once

#include <string>

#include "engine/base/exception.h"

namespace server {

/// The "error_code" of a reply. Clients tell apart only `OutOfStep` and `Conflict`.
enum class ErrorCode {
    Malformed = 1,
    UnknownCommand = 2,
    /// The session or the message number is not the expected one. The client logs in again and keeps its changes.
    OutOfStep = 3,
    BadCredentials = 4,
    /// Well formed, but against the rules: an unknown row, a price that the account cannot pay.
    NotAllowed = 5,
    /// The account has moved on without this client, which has to take the server's state.
    Conflict = 100,
};

/// Ends a message with an error reply. The text is sent and logged, so it never holds a secret.
class Refusal : public engine::Exception {
public:
    explicit Refusal(const std::string& text, ErrorCode code = ErrorCode::NotAllowed) : Exception(text), m_Code(code) {}

    ErrorCode Code() const { return m_Code; }

    /// Marks a refusal of what the account's client claimed beyond the rules, which the server counts for the account
    /// even though the message changes nothing else.
    Refusal& CountedAgainst(std::string accountID) {
        m_CountedAccount = std::move(accountID);
        return *this;
    }
    const std::string& CountedAccount() const { return m_CountedAccount; }

private:
    ErrorCode m_Code;
    std::string m_CountedAccount;
};

} // namespace server
