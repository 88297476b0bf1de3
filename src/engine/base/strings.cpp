#include "engine/base/strings.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cwctype>

#include "engine/base/exception.h"

namespace engine {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr size_t NotFound = std::string_view::npos;

template <class Find>
std::vector<std::string> SplitWhere(std::string_view text, size_t separatorSize, SplitOptions options, Find find) {
    std::vector<std::string> pieces;
    for (;;) {
        const size_t end = separatorSize == 0 ? NotFound : find(text);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || options == SplitOptions::KeepEmpty) pieces.emplace_back(piece);
        if (end == NotFound) return pieces;
        text.remove_prefix(end + separatorSize);
    }
}

std::string_view WithoutStart(std::string_view text, std::string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view WithoutEnd(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

/// Moves past one code point, or past one byte when the sequence is malformed.
bool TryDecode(std::string_view text, size_t& offset, char32_t& codePoint) {
    if (offset >= text.size()) return false;
    const auto lead = static_cast<uint8_t>(text[offset++]);
    codePoint = lead;
    if (lead < 0x80) return true;
    if (lead < 0xC0 || lead >= 0xF8) return false;
    const size_t tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (text.size() - offset < tail) return false;
    codePoint = lead & (0x3F >> tail);
    for (const char byte : text.substr(offset, tail)) {
        if ((byte & 0xC0) != 0x80) return false;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[tail] || !IsScalarValue(codePoint)) return false;
    offset += tail;
    return true;
}

locale_t UnicodeLocale() {
    static const locale_t locale = [] {
        const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

std::string MapCase(std::string_view text, wint_t (*map)(wint_t, locale_t)) {
    std::string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        if (char32_t c; TryDecode(text, offset, c)) {
            AppendUtf8(result, map(c, UnicodeLocale()));
        } else {
            result += text[offset - 1];
        }
    }
    return result;
}

template <class T>
bool TryParseNumber(std::string_view text, T& value) {
    text = WithoutEnd(WithoutStart(text, WhiteSpace), WhiteSpace);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    bool parsed = error == std::errc() && end == text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // Words such as "inf" and "nan" are ordinary text, but for the spellings that the formatter prints.
        if (text.find_first_of("nN") != NotFound) parsed = text == "NaN" || text == "Infinity" || text == "-Infinity";
    }
    if (!parsed) value = 0;
    return parsed;
}

size_t SkipCodePoints(std::string_view text, size_t offset, size_t count) {
    for (; count > 0 && offset < text.size(); --count) NextCodePoint(text, offset);
    return offset;
}

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || Contains("-._~", {&c, 1});
}

} // namespace

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    return SplitWhere(text, separator.size(), options, [&](std::string_view rest) { return rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    return SplitWhere(text, 1, options, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(WithoutStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(WithoutStart(text, characters));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(WithoutEnd(text, characters));
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(WhiteSpace) == NotFound;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    return Join(to, Split(text, from));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != NotFound;
}

std::string ToLower(std::string_view text) {
    return MapCase(text, towlower_l);
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, towupper_l);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) == 0;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToUpper(text), ToUpper(part));
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    // Names are mostly ASCII, whose case maps without decoding or copying; from the first other byte on, the rest goes
    // through the whole mapping, which compares code point by code point just the same.
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : int{c}; };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) return ToUpper(a.substr(i)).compare(ToUpper(b.substr(i)));
        if (upper(x) != upper(y)) return upper(x) - upper(y);
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool TryParse(std::string_view text, int32_t& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, int64_t& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, uint32_t& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, uint64_t& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, float& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, double& value) {
    return TryParseNumber(text, value);
}

bool TryParse(std::string_view text, bool& value) {
    const std::string word = ToLower(Trim(text));
    value = word == "true";
    return value || word == "false";
}

void detail::ThrowUnparsable(std::string_view text) {
    throw FormatException(Concat("The text is not in the expected format: \"", text, "\""));
}

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    char32_t codePoint = 0;
    return TryDecode(text, offset, codePoint) ? codePoint : ReplacementCharacter;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (!IsScalarValue(codePoint)) codePoint = ReplacementCharacter;
    const int tail = codePoint < 0x80 ? 0 : codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    constexpr uint8_t leads[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(leads[tail] | codePoint >> (6 * tail));
    for (int i = tail - 1; i >= 0; --i) text += static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    for (size_t offset = 0; offset < text.size();) result += NextCodePoint(text, offset);
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t c : text) AppendUtf8(result, c);
    return result;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t offset = 0; offset < text.size();) {
        if (char32_t c; !TryDecode(text, offset, c)) return false;
    }
    return true;
}

size_t Utf8Length(std::string_view text) {
    size_t length = 0;
    for (size_t offset = 0; offset < text.size(); ++length) NextCodePoint(text, offset);
    return length;
}

std::string Utf8Substring(std::string_view text, size_t start, size_t count) {
    const size_t first = SkipCodePoints(text, 0, start);
    return std::string(text.substr(first, SkipCodePoints(text, first, count) - first));
}

std::string EscapeUrl(std::string_view text) {
    std::string result;
    for (const char c : text)
        result += IsUnreserved(c) ? std::string(1, c) : Format("%{0:X2}", static_cast<uint8_t>(c));
    return result;
}

std::string UnescapeUrl(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* digits = text.data() + i + 1;
        uint8_t byte = text[i];
        if (text[i] == '%' && i + 2 < text.size()) {
            uint8_t decoded = 0;
            if (std::from_chars(digits, digits + 2, decoded, 16).ptr == digits + 2) {
                byte = decoded;
                i += 2;
            }
        }
        result += static_cast<char>(byte);
    }
    return result;
}

} // namespace engine
