#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// What the tags around a character ask for.
struct TagStyle {
    bool Bold = false;
    bool Italic = false;
    std::optional<int> Size;
    std::optional<glm::vec4> Tint;
};

/// A text without its tags, and the style of each character.
struct StyledText {
    std::u32string Characters;
    std::vector<TagStyle> Styles;
};

/// Anything that is not a known tag stays as text. A tag that is never closed lasts to the end and one that closes
/// nothing is dropped; both are logged once.
StyledText ParseRichText(std::string_view text);

/// The length of the known tag at the start of `text`, or 0.
size_t RichTextTagLength(std::u32string_view text);

/// The same text without its known tags, for where it is read as plain text. It logs nothing.
std::string StripRichTextTags(std::string_view text);

/// The same text with closing tags that close nothing removed, and the missing ones added.
std::string BalanceRichTextTags(std::string_view text);

} // namespace engine
