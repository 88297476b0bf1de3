#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Keeps credentials out of sight by enciphering them under a device key, a file of the profile that only the user
/// can read. It needs an open profile.
///
/// Store the protected text wherever the secret belongs, so that one flush covers the record and its credential.
class ProtectedStorage {
public:
    /// A printable text that only this profile can turn back into the secret. Throws IOException when the device key
    /// cannot be read or made.
    static std::string Protect(std::string_view secret);
    /// Nothing when the text was changed, or was not made by this profile's `Protect`.
    static std::optional<std::string> Unprotect(std::string_view text);
};

} // namespace engine
