#pragma once

#include <string>
#include <string_view>

namespace RPC {

/// The form of a request, a reply or an error text that may be logged or reported.
///
/// In JSON, also JSON inside a string, the values of "password", "session_id", "encryption_key", "receipt",
/// "transaction_id", "purchase_token" and "platform_token" are masked. Any other text is cut where it gives such a
/// value. A secret that was masked or remembered lately is masked wherever it appears, since a server may quote one in
/// an error. A text without secrets is returned as it is.
std::string Redact(std::string_view text);

void RememberSecret(std::string_view secret);

} // namespace RPC
