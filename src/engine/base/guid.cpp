/*
 * Makes, reads and prints 128-bit identifiers, and hashes them over their raw bytes. Reading leans
 * on printing: a text is accepted when the parsed bytes print back to it, so both must keep to the
 * same form.
 */
#include "engine/base/guid.h"

#include <charconv>
#include <random>

#include "engine/base/strings.h"

namespace engine {

Guid Guid::NewGuid() {
    std::random_device entropy;
    Guid guid;
    for (uint8_t& byte : guid.Bytes) byte = static_cast<uint8_t>(entropy());
    // The high half of byte 6 becomes the version, 4, and the top bits of byte 8 the variant,
    // binary 10: 0xFF turns into 0x4F and 0xBF.
    guid.Bytes[6] = (guid.Bytes[6] & 0x0F) | 0x40;
    guid.Bytes[8] = (guid.Bytes[8] & 0x3F) | 0x80;
    return guid;
}

bool Guid::TryParse(std::string_view text, Guid& guid) {
    guid = {};
    const std::string digits = Replace(text, "-", "");
    Guid parsed;
    if (digits.size() != parsed.Bytes.size() * 2) return false;
    for (size_t i = 0; i < parsed.Bytes.size(); ++i) {
        // The outcome is not looked at: a pair such as "g1" leaves the byte zero, which prints as
        // "00" and fails the comparison below.
        std::from_chars(digits.data() + 2 * i, digits.data() + 2 * i + 2, parsed.Bytes[i], 16);
    }
    // Printing it again shows up bad digits and misplaced hyphens alike.
    if (!EqualsIgnoreCase(text, parsed.ToString(text == digits ? "N" : ""))) return false;
    guid = parsed;
    return true;
}

std::string Guid::ToString(std::string_view form) const {
    const bool hyphens = !EqualsIgnoreCase(form, "N");
    std::string text;
    for (size_t i = 0; i < Bytes.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
        text += engine::ToString(Bytes[i], "x2");
    }
    return text;
}

} // namespace engine

size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(guid.Bytes.data()), guid.Bytes.size()});
}
