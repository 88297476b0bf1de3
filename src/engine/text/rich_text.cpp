/*
 * Reads the tags b, i, size and color in a text, to parse, strip or balance them. The functions
 * walk the text from front to back and ask `ReadTag` whether a tag begins; what it does not accept
 * is passed on as ordinary characters. `OpenTags` keeps the open tags for parsing, which turns
 * them into a style for each character, and for balancing, which writes the missing closers.
 */
#include "engine/text/rich_text.h"

#include <algorithm>

#include "engine/base/color.h"
#include "engine/base/strings.h"
#include "engine/text/text_warning.h"
#include "engine/text/unicode.h"

namespace engine {

namespace {

constexpr size_t LongestTag = 24;
constexpr int LargestSize = 1000;

struct Tag {
    std::string Name;
    bool Closes = false;
    TagStyle Effect;
    size_t Length = 0;
};

// Fails for an unknown name, a size or color that does not parse, and a b or i with a value. Sizes
// are clamped, so 0 becomes 1 and 5000 becomes 1000.
bool TryReadEffect(std::string_view name, std::string_view value, TagStyle& effect) {
    effect.Bold = name == "b";
    effect.Italic = name == "i";
    if (int size = 0; name == "size" && TryParse(value, size)) {
        effect.Size = std::clamp(size, 1, LargestSize);
        return true;
    }
    if (Color color; name == "color" && Color::TryParse(value, color)) {
        effect.Tint = glm::vec4(color.r, color.g, color.b, color.a);
        return true;
    }
    return (effect.Bold || effect.Italic) && value.empty();
}

std::optional<Tag> ReadTag(std::u32string_view text) {
    if (!text.starts_with(U'<')) return std::nullopt;
    // The search covers 24 characters, both brackets included, so a stray '<' costs little and a
    // longer tag stays text.
    const size_t end = text.substr(0, LongestTag).find(U'>');
    if (end == text.npos) return std::nullopt;

    // Tags are read in either case, as they pass through upper-casing together with their text.
    const std::string body = ToLower(EncodeUtf8(text.substr(1, end - 1)));
    // For "<size=20>" `end` is 8, so the length is 9 and the body "size=20".
    Tag tag{.Closes = body.starts_with('/'), .Length = end + 1};
    if (tag.Closes) {
        tag.Name = body.substr(1);
        if (tag.Name == "b" || tag.Name == "i" || tag.Name == "size" || tag.Name == "color") return tag;
        return std::nullopt;
    }
    const size_t equals = body.find('=');
    tag.Name = body.substr(0, equals);
    std::string value = equals == body.npos ? "" : body.substr(equals + 1);
    std::erase(value, '"');
    if (TryReadEffect(tag.Name, value, tag.Effect)) return tag;
    return std::nullopt;
}

/// The tags in force, outermost first.
class OpenTags {
public:
    /// False for a closing tag that closes nothing.
    bool Apply(const Tag& tag) {
        if (!tag.Closes) {
            m_Tags.push_back(tag);
            return true;
        }
        // Searches from the innermost tag outwards and removes only the match, so tags may cross:
        // after "<b><i></b>" the italic is still open.
        const auto opener = std::ranges::find(m_Tags.rbegin(), m_Tags.rend(), tag.Name, &Tag::Name);
        if (opener == m_Tags.rend()) return false;
        // The base of a reverse iterator lies one element further on, so stepping once first makes
        // it point at the opener itself.
        m_Tags.erase(std::next(opener).base());
        return true;
    }

    TagStyle Style() const {
        TagStyle style;
        // Later tags are the inner ones, so their size and tint win, while bold and italic add up.
        for (const Tag& tag : m_Tags) {
            style.Bold |= tag.Effect.Bold;
            style.Italic |= tag.Effect.Italic;
            if (tag.Effect.Size) style.Size = tag.Effect.Size;
            if (tag.Effect.Tint) style.Tint = tag.Effect.Tint;
        }
        return style;
    }

    std::string Closers() const {
        std::string closers;
        for (auto tag = m_Tags.rbegin(); tag != m_Tags.rend(); ++tag) closers += "</" + tag->Name + ">";
        return closers;
    }

private:
    std::vector<Tag> m_Tags;
};

} // namespace

StyledText ParseRichText(std::string_view text) {
    const std::u32string characters = Unicode::Decode(text);
    StyledText result;
    OpenTags open;
    TagStyle style;
    bool balanced = true;
    for (std::u32string_view rest = characters; !rest.empty();) {
        const auto tag = ReadTag(rest);
        if (tag) {
            // `&=` calls `Apply` every time; a short-circuiting `&&` would stop updating the open
            // tags after the first stray closer.
            balanced &= open.Apply(*tag);
            style = open.Style();
        } else {
            result.Characters.push_back(rest.front());
            result.Styles.push_back(style);
        }
        rest.remove_prefix(tag ? tag->Length : 1);
    }
    if (!balanced || !open.Closers().empty()) {
        WarnAboutTextOnce("Unbalanced tags in \"" + EncodeUtf8(characters) + "\"");
    }
    return result;
}

size_t RichTextTagLength(std::u32string_view text) {
    const auto tag = ReadTag(text);
    return tag ? tag->Length : 0;
}

std::string StripRichTextTags(std::string_view text) {
    // Tags are ASCII, so the bytes around them pass as they are, valid UTF-8 or not.
    constexpr size_t LongestTag = 32;
    std::string kept;
    kept.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t end = text[at] == '<' ? text.find('>', at) : std::string_view::npos;
        // A quick bound in bytes before widening; `ReadTag` still applies its own limit of 24
        // characters.
        if (end != std::string_view::npos && end - at < LongestTag) {
            const std::string_view candidate = text.substr(at, end - at + 1);
            const std::u32string wide(candidate.begin(), candidate.end());
            if (const auto tag = ReadTag(wide); tag && tag->Length == wide.size()) {
                at = end + 1;
                continue;
            }
        }
        kept += text[at++];
    }
    return kept;
}

std::string BalanceRichTextTags(std::string_view text) {
    const std::u32string characters = Unicode::Decode(text);
    std::u32string kept;
    OpenTags open;
    for (std::u32string_view rest = characters; !rest.empty();) {
        const auto tag = ReadTag(rest);
        const size_t length = tag ? tag->Length : 1;
        // "</b><i>x" becomes "<i>x</i>": the stray closer fails in `Apply` and is skipped, and the
        // open tag gets its closer at the end.
        if (!tag || open.Apply(*tag)) kept += rest.substr(0, length);
        rest.remove_prefix(length);
    }
    return EncodeUtf8(kept) + open.Closers();
}

} // namespace engine
