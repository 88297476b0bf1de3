#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::Unicode {

/// Each invalid sequence becomes U+FFFD, and is logged once.
std::u32string Decode(std::string_view text);

/// Case by the rules of a language, given by its code.
std::string ToUpper(std::string_view text, const std::string& languageCode);
std::string ToLower(std::string_view text, const std::string& languageCode);

/// For each character, whether a line may begin with it. Thai is split by dictionary and Korean at spaces.
std::vector<bool> LineStarts(std::u32string_view text);

bool IsRightToLeft(char32_t character);
/// White space at which a line may end, so not the no-break space.
bool IsSpace(char32_t character);
/// Marks, joiners and other characters that only make sense with the one before them.
bool IsAttached(char32_t character);

} // namespace engine::Unicode
