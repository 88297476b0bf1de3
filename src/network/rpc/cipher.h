#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The enciphered form of request and reply bodies: AES-128-CBC under the first 16 bytes of a key text, as Base64.
/// The vector is the `iv` setting. A short key, a missing setting and a damaged body all throw.
namespace RPC::Cipher {

inline constexpr size_t KeySize = 16;

std::string Encrypt(std::string_view text, std::string_view key);
std::string Decrypt(std::string_view body, std::string_view key);

} // namespace RPC::Cipher
