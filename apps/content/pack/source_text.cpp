/*
 * Rewrites the loose JSON of a source as strict JSON for the engine's parser, and merges parsed
 * documents. One pass from left to right drops blanks and comments, quotes bare keys and turns
 * trailing commas into spaces. Line breaks are carried over, so a line number in the rewritten
 * text also holds for the source; the errors of both the rewriter and the parser rely on this.
 */
#include "apps/content/pack/source_text.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/base/strings.h"

namespace packer {

using engine::FormatException;
using engine::Json;

namespace {

/// Rewrites a source as strict JSON, line for line.
class Normaliser {
public:
    explicit Normaliser(std::string_view text) : m_Text(text) {}

    std::string Run() {
        if (m_Text.starts_with("\xEF\xBB\xBF")) m_Position = 3;
        for (SkipBlanks(); m_Position < m_Text.size(); SkipBlanks()) {
            const char first = m_Text[m_Position];
            if (first == '"') {
                const std::string_view text = TakeString();
                PutWord(text, text.substr(1, text.size() - 2));
            } else if (IsWordCharacter(first)) {
                const std::string_view word = TakeWord();
                PutWord(word, word);
            } else {
                PutPunctuation(first);
            }
        }
        return std::move(m_Json);
    }

private:
    static bool IsWordCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_.-/$+").find(c) != std::string::npos;
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw FormatException(fmt::format("line {}: {}", std::ranges::count(m_Json, '\n') + 1, problem));
    }

    bool At(std::string_view text) const { return m_Text.substr(m_Position).starts_with(text); }
    bool AtComment() const { return m_Text[m_Position] == '/' && (At("//") || At("/*")); }

    // Drops the text up to `end` but for its line breaks. An `npos` from a search that found
    // nothing is cut to the end of the text.
    void SkipTo(size_t end) {
        for (; m_Position < std::min(end, m_Text.size()); ++m_Position) {
            if (m_Text[m_Position] == '\n') m_Json += '\n';
        }
    }

    void SkipBlanks() {
        for (;;) {
            SkipTo(m_Text.find_first_not_of(engine::WhiteSpace, m_Position));
            if (m_Position == m_Text.size() || !AtComment()) return;
            if (At("//")) {
                SkipTo(m_Text.find('\n', m_Position));
                continue;
            }
            const size_t end = m_Text.find("*/", m_Position + 2);
            if (end == m_Text.npos) Fail("a comment is not closed");
            SkipTo(end + 2);
        }
    }

    std::string_view TakeString() {
        const size_t start = m_Position++;
        // A backslash takes the next character along, so an escaped quote does not end the text.
        // This can step past the end, hence the `>=` below.
        while (m_Position < m_Text.size() && m_Text[m_Position] != '"')
            m_Position += m_Text[m_Position] == '\\' ? 2 : 1;
        if (m_Position >= m_Text.size()) Fail("a text is not closed");
        return m_Text.substr(start, ++m_Position - start);
    }

    // A slash is a word character too, so `ui/icon//note` has to stop at the comment and gives
    // `ui/icon`.
    std::string_view TakeWord() {
        const size_t start = m_Position;
        while (m_Position < m_Text.size() && IsWordCharacter(m_Text[m_Position]) && !AtComment()) ++m_Position;
        return m_Text.substr(start, m_Position - start);
    }

    // Inside an object, a word with a colon behind it is a key; elsewhere it is copied as written.
    // The added space stands in for dropped blanks: `[1 2]` must reach the parser as two values,
    // not as 12.
    void PutWord(std::string_view written, std::string_view asKey) {
        const size_t next = m_Text.find_first_not_of(engine::WhiteSpace, m_Position);
        if (next == m_Text.npos || m_Text[next] != ':' || m_Keys.empty()) {
            m_Json.append(written) += ' ';
            return;
        }
        if (!m_Keys.back().insert(asKey).second) Fail(fmt::format("the key \"{}\" appears twice", asKey));
        m_Json.append("\"").append(asKey) += '"';
    }

    // A comma is written first and blanked if a closing mark follows: `[1,2,]` becomes `[1 ,2  ]`.
    // Its index is kept because skipping blanks may add line breaks behind it.
    void PutPunctuation(char mark) {
        ++m_Position;
        if (mark == '{') m_Keys.emplace_back();
        if (mark == '}' && !m_Keys.empty()) m_Keys.pop_back();
        m_Json += mark;
        if (mark != ',') return;

        const size_t comma = m_Json.size() - 1;
        SkipBlanks();
        if (At("}") || At("]")) m_Json[comma] = ' ';
    }

    std::string_view m_Text;
    size_t m_Position = 0;
    std::string m_Json;
    // One set for each open object. The views point into the source text, which must outlive them.
    std::vector<std::set<std::string_view>> m_Keys;
};

// Any pair other than two lists or two objects clashes, even when the values are equal. `path`
// names the place: `{a: {b: 1}}` merged with itself fails at `a.b`.
void Merge(Json& document, const Json& part, const std::string& path) {
    if (document.IsArray() && part.IsArray()) {
        for (const Json& item : part.Items()) document.Append(item);
    } else if (document.IsObject() && part.IsObject()) {
        std::unordered_map<std::string, size_t> positions;
        for (const auto& [key, value] : document.Members()) positions.emplace(key, positions.size());
        for (const auto& [key, value] : part.Members()) {
            const auto found = positions.find(key);
            if (found == positions.end()) {
                document.Members().emplace_back(key, value);
            } else {
                Merge(document.Members()[found->second].second, value, path.empty() ? key : path + "." + key);
            }
        }
    } else {
        throw FormatException(fmt::format("{}: is given in another file too", path));
    }
}

} // namespace

Json ParseSource(std::string_view text) {
    const std::string json = Normaliser(text).Run();
    try {
        return Json::Parse(json);
    } catch (const engine::JsonException& error) {
        // The columns that the parser names are those of the rewritten text.
        const std::string_view message = error.what();
        const size_t detail = message.find(" - ");
        throw FormatException(
            fmt::format("line {}: {}", error.Line(), detail == message.npos ? message : message.substr(detail + 3)));
    }
}

void MergePart(Json& document, const Json& part) {
    Merge(document, part, "");
}

} // namespace packer
