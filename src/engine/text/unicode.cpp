/*
 * Wraps ICU for the text code. Strings become ICU's UTF-16 for case mapping and line breaking, and
 * the result comes back as UTF-8 or as one flag per character, while questions about a single
 * character go straight to ICU's property tables.
 */
#include "engine/text/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/text/text_warning.h"

namespace engine::Unicode {

namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())});
}

icu::UnicodeString FromUtf32(std::u32string_view text) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                         static_cast<int32_t>(text.size()));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string result;
    return text.toUTF8String(result);
}

icu::BreakIterator& LineBreaker() {
    static const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw Exception(std::string("No line breaking rules: ") + u_errorName(status));
        return made;
    }();
    return *breaker;
}

bool IsHangul(char32_t character) {
    return u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_HANGUL_SYLLABLE_TYPE) != U_HST_NOT_APPLICABLE;
}

// ICU allows a break between two Hangul syllables; this finds the breaks that fall within a word,
// with a letter or digit on both sides. A space on either side makes it false.
bool IsInsideKoreanWord(char32_t before, char32_t after) {
    return (IsHangul(before) || IsHangul(after)) && u_isalnum(static_cast<UChar32>(before)) &&
           u_isalnum(static_cast<UChar32>(after));
}

} // namespace

std::u32string Decode(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    if (!IsValidUtf8(text)) WarnAboutTextOnce("Invalid UTF-8 in \"" + EncodeUtf8(characters) + "\"");
    return characters;
}

// Maps the string as a whole, so its length may change: "ß" becomes "SS".
std::string ToUpper(std::string_view text, const std::string& languageCode) {
    return ToUtf8(FromUtf8(text).toUpper(icu::Locale(languageCode.c_str())));
}

std::string ToLower(std::string_view text, const std::string& languageCode) {
    return ToUtf8(FromUtf8(text).toLower(icu::Locale(languageCode.c_str())));
}

std::vector<bool> LineStarts(std::u32string_view text) {
    const icu::UnicodeString units = FromUtf32(text);
    icu::BreakIterator& breaker = LineBreaker();
    breaker.setText(units);

    std::vector<bool> starts(text.size());
    int32_t offset = 0;
    int32_t boundary = breaker.next();
    // Boundaries are UTF-16 offsets, so the offset advances by one or two units per character. For
    // an emoji, a space and "a", the boundary at 3 falls on index 2.
    for (size_t i = 0; i < text.size(); offset += U16_LENGTH(text[i]), ++i) {
        if (offset != boundary) continue;
        // The first call of next() already passes offset 0, so `i` is at least 1 here and the
        // first character stays false.
        starts[i] = !IsInsideKoreanWord(text[i - 1], text[i]);
        boundary = breaker.next();
    }
    return starts;
}

bool IsRightToLeft(char32_t character) {
    const UCharDirection direction = u_charDirection(static_cast<UChar32>(character));
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

bool IsSpace(char32_t character) {
    return u_isWhitespace(static_cast<UChar32>(character));
}

// Tests the general categories M and Cf: the accent U+0301 and the joiner U+200D both match.
bool IsAttached(char32_t character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & (U_GC_M_MASK | U_GC_CF_MASK)) != 0;
}

} // namespace engine::Unicode
