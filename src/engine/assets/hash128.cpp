/*
 * Makes a bundle's version from the first 16 bytes of a SHA-256 digest, and converts it to and
 * from hexadecimal text.
 */
#include "engine/assets/hash128.h"

#include <algorithm>
#include <charconv>

#include "engine/storage/crypto.h"

namespace engine {

Hash128 Hash128::Compute(std::string_view data) {
    Hash128 hash;
    std::ranges::copy_n(Sha256(AsBytes(data)).begin(), std::ssize(hash.Bytes), hash.Bytes.begin());
    return hash;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    Hash128 hash;
    // Length and digits are checked first, so from_chars cannot fail below; "0a" gives the byte
    // 10.
    if (text.size() != hash.Bytes.size() * 2 || text.find_first_not_of("0123456789abcdef") != text.npos) return {};
    for (size_t i = 0; i < hash.Bytes.size(); ++i) {
        const char* digits = text.data() + i * 2;
        std::from_chars(digits, digits + 2, hash.Bytes[i], 16);
    }
    return hash;
}

std::string Hash128::ToString() const {
    return ToHex(Bytes);
}

} // namespace engine
