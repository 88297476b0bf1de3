/*
 * Decodes UTF-8 text to code points and cuts it into token texts from left to right. Analyze skips
 * white space and passes every other position to ReadToken, which picks a reader by the first
 * character. The reader reports how many characters it took, and that count moves the index on.
 * Operators and punctuation come out one character at a time, so a minus sign is not classified
 * here.
 */
#include "act/equations/lexer.h"

#include "act/equations/equation.h"
#include "act/equations/operator.h"
#include "engine/base/strings.h"
#include "engine/text/char_class.h"

namespace Equations::Lexer {
namespace {

// The range test must precede the cast, which would fold a larger code point onto an unrelated
// symbol: U+012B would turn into '+'.
bool IsSymbol(char32_t character) {
    if (character > 0x7F) return false;
    return Operator::IsOperator(static_cast<char>(character)) || character == '(' || character == ')' ||
           character == ',';
}

ReadResult Slice(std::u32string_view source, size_t start, size_t end) {
    return {engine::EncodeUtf8(source.substr(start, end - start)), static_cast<int>(end - start)};
}

ReadResult ReadToken(std::u32string_view source, size_t start) {
    const char32_t first = source[start];
    if (engine::CharClass::IsDigit(first)) return ReadNumber(source, start);
    if (engine::CharClass::IsLetter(first)) return ReadWord(source, start);
    ReadResult character = Slice(source, start, start + 1);
    if (!IsSymbol(first)) throw EquationException(fmt::format("Invalid character [{0}], {1}", start, character.Result));
    return character;
}

} // namespace

std::vector<std::string> Analyze(std::string_view source) {
    const std::u32string characters = engine::DecodeUtf8(source);
    std::vector<std::string> tokens;
    for (size_t index = 0; index < characters.size();) {
        if (engine::CharClass::IsWhiteSpace(characters[index])) {
            ++index;
            continue;
        }
        ReadResult token = ReadToken(characters, index);
        index += static_cast<size_t>(token.CharactersRead);
        tokens.push_back(std::move(token.Result));
    }
    return tokens;
}

ReadResult ReadNumber(std::u32string_view source, size_t start) {
    // Dots are not counted, so 1.2.3 is one token, while 2a gives 2 and then a.
    size_t end = start + 1;
    while (end < source.size() && (engine::CharClass::IsNumber(source[end]) || source[end] == '.')) ++end;
    return Slice(source, start, end);
}

ReadResult ReadWord(std::u32string_view source, size_t start) {
    size_t end = start + 1;
    while (CanContinueReadingWord(source, end)) ++end;
    return Slice(source, start, end);
}

// Only white space or a symbol ends a word, so digits, dots and underscores may follow its first
// letter.
bool CanContinueReadingWord(std::u32string_view source, size_t index) {
    return index < source.size() && !engine::CharClass::IsWhiteSpace(source[index]) && !IsSymbol(source[index]);
}

} // namespace Equations::Lexer
