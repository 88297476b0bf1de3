#pragma once

/// The classes of Unicode characters.
namespace engine::CharClass {

bool IsLetter(char32_t character);
/// A decimal digit of any script.
bool IsDigit(char32_t character);
/// A digit, or another character with a numeric meaning, such as a fraction.
bool IsNumber(char32_t character);
bool IsWhiteSpace(char32_t character);

} // namespace engine::CharClass
