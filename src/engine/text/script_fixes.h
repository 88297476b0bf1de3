#pragma once

#include <string>
#include <string_view>

// Preparation of translated text for its script. Text stays in logical order: layout alone joins and reorders it.

namespace engine {

/// Makes each line that holds right-to-left letters run right to left, even if it begins with a Latin word or a
/// placeholder. With `convertDigits`, digits outside tags become Arabic ones.
std::string FixRightToLeft(std::string_view text, bool convertDigits = false);

/// Turns spaces into line feeds so that no line has more than `maxCharacters`, unless it is one word. Tags don't
/// count. A limit of 0 or less changes nothing.
std::string BreakLines(std::string_view text, int maxCharacters);

/// Puts each Thai tone mark after the vowel that it sits on and before a following "am", as the font expects.
std::string AdjustThaiMarks(std::string_view text);

} // namespace engine
