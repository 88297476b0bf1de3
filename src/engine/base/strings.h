#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/format.h"

// Operations on UTF-8 text, the same in every locale.
namespace engine {

enum class SplitOptions { KeepEmpty, RemoveEmpty };

/// An empty text gives one empty piece, unless empty pieces are removed.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at each of the characters of `separators`.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::KeepEmpty);

/// Prints each item as `Concat` would.
template <class Range>
std::string Join(std::string_view separator, const Range& items) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += separator;
        first = false;
        FormatArg(item).AppendTo(text);
    }
    return text;
}

inline constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

std::string Trim(std::string_view text, std::string_view characters = WhiteSpace);
std::string TrimStart(std::string_view text, std::string_view characters = WhiteSpace);
std::string TrimEnd(std::string_view text, std::string_view characters = WhiteSpace);
/// Empty, or only white space.
bool IsBlank(std::string_view text);
/// Replaces every occurrence; an empty `from` matches nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
bool Contains(std::string_view text, std::string_view part);

/// Maps each code point on its own; bytes that aren't UTF-8 are kept.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
/// Negative, zero or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);

/// The whole text must be the number, but for white space around it and a leading sign. Failure, overflow included,
/// sets `value` to zero.
bool TryParse(std::string_view text, int32_t& value);
bool TryParse(std::string_view text, int64_t& value);
bool TryParse(std::string_view text, uint32_t& value);
bool TryParse(std::string_view text, uint64_t& value);
bool TryParse(std::string_view text, float& value);
bool TryParse(std::string_view text, double& value);
/// "true" or "false" in any case.
bool TryParse(std::string_view text, bool& value);

namespace detail {
[[noreturn]] void ThrowUnparsable(std::string_view text);
}

/// Throws `FormatException` where `TryParse` fails.
template <class T>
T Parse(std::string_view text) {
    T value;
    if (!TryParse(text, value)) detail::ThrowUnparsable(text);
    return value;
}

/// Reads the code point at `offset` and moves past it. A malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
bool IsValidUtf8(std::string_view text);
/// The number of code points.
size_t Utf8Length(std::string_view text);
/// Counts in code points, and stops at the end of the text.
std::string Utf8Substring(std::string_view text, size_t start, size_t count = std::string::npos);

/// Percent-encodes all but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);
/// Decodes "%XX"; anything else is kept.
std::string UnescapeUrl(std::string_view text);

/// The same in every run and on every platform (32-bit FNV-1a).
constexpr int32_t NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int32_t>(hash);
}
/// The hash of the parts joined by `separator`, made without joining them.
constexpr int32_t NameHash(std::string_view first, char separator, std::string_view second) {
    uint32_t hash = 2166136261u;
    for (const char c : first) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    hash = (hash ^ static_cast<uint8_t>(separator)) * 16777619u;
    for (const char c : second) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int32_t>(hash);
}

} // namespace engine
