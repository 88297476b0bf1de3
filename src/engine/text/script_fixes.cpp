/*
 * Prepares translated text for its script in three independent passes: marking right-to-left
 * lines, breaking lines by character count and reordering Thai marks. They work on decoded code
 * points and encode the result again. Digits and line lengths are handled with tags stepped over,
 * so the number in a size tag is neither converted nor counted.
 */
#include "engine/text/script_fixes.h"

#include "engine/base/strings.h"
#include "engine/text/rich_text.h"
#include "engine/text/unicode.h"

namespace engine {

namespace {

constexpr char32_t RightToLeftMark = U'\u200F';

/// Calls `visit` with each character that is not part of a tag.
template <class Visit>
void ForEachShown(std::u32string& text, Visit visit) {
    for (size_t i = 0; i < text.size();) {
        const size_t tag = RichTextTagLength(std::u32string_view(text).substr(i));
        // `visit` gets a reference into the text: it may replace a character but must not change
        // the length.
        if (tag == 0) visit(text[i]);
        i += std::max<size_t>(tag, 1);
    }
}

bool IsThaiTone(char32_t character) {
    return character >= U'\u0E48' && character <= U'\u0E4C';
}

bool IsThaiVowelMark(char32_t character) {
    return character == U'\u0E31' || (character >= U'\u0E34' && character <= U'\u0E3A');
}

} // namespace

std::string FixRightToLeft(std::string_view text, bool convertDigits) {
    std::vector<std::string> lines = Split(text, '\n');
    for (std::string& line : lines) {
        std::u32string characters = Unicode::Decode(line);
        // The first strong character sets a line's direction, so a mark is put in front. An empty
        // line stops at `any_of`, before `front` is reached.
        if (std::ranges::any_of(characters, Unicode::IsRightToLeft) && !Unicode::IsRightToLeft(characters.front())) {
            characters.insert(0, 1, RightToLeftMark);
        }
        ForEachShown(characters, [&](char32_t& character) {
            if (convertDigits && character >= U'0' && character <= U'9') character += U'\u0660' - U'0';
        });
        line = EncodeUtf8(characters);
    }
    return Join("\n", lines);
}

std::string BreakLines(std::string_view text, int maxCharacters) {
    if (maxCharacters <= 0) return std::string(text);
    std::u32string characters = Unicode::Decode(text);
    char32_t* lastSpace = nullptr;
    int lineLength = 0;
    int wordLength = 0;
    ForEachShown(characters, [&](char32_t& character) {
        if (Unicode::IsAttached(character)) return;
        ++lineLength;
        ++wordLength;
        if (character == U'\n') {
            lastSpace = nullptr;
            lineLength = wordLength = 0;
        } else if (character == U' ') {
            lastSpace = &character;
            wordLength = 0;
        } else if (lineLength > maxCharacters && lastSpace) {
            *std::exchange(lastSpace, nullptr) = U'\n';
            // With a limit of 5, "aaa bbb" passes it at the second b: the space becomes a line
            // feed and the new line already holds 2 characters.
            lineLength = wordLength;
        }
    });
    return EncodeUtf8(characters);
}

std::string AdjustThaiMarks(std::string_view text) {
    constexpr char32_t Am = U'\u0E33';
    std::u32string characters = Unicode::Decode(text);
    for (size_t i = 1; i < characters.size(); ++i) {
        char32_t& first = characters[i - 1];
        char32_t& second = characters[i];
        // A tone swapped to the right is `first` in the next step, so one pass carries it over
        // several vowel marks.
        if ((IsThaiTone(first) && IsThaiVowelMark(second)) || (first == Am && IsThaiTone(second)))
            std::swap(first, second);
    }
    return EncodeUtf8(characters);
}

} // namespace engine
