#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Equations {

/// A piece of source text and its length in characters.
struct ReadResult {
    std::string Result;
    int CharactersRead = 0;
};

/// Splits source text into numbers, words, operators and punctuation. Positions count characters, not bytes.
namespace Lexer {

std::vector<std::string> Analyze(std::string_view source);

ReadResult ReadNumber(std::u32string_view source, size_t start);
ReadResult ReadWord(std::u32string_view source, size_t start);
bool CanContinueReadingWord(std::u32string_view source, size_t index);

} // namespace Lexer
} // namespace Equations
