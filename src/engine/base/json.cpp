/*
 * Turns JSON text into a tree of values and back, and gives checked access to that tree. Parsing
 * is recursive descent over one cursor: finished values gather on a stack until their container
 * closes and takes them, and the first failure stops everything and is turned into a line and
 * column only if the caller wants an exception. A value holds its string, array or object in
 * storage that it constructs and destroys by hand, with the kind telling which is alive. Writing
 * walks the tree recursively and appends to one string, choosing spellings that the parser and the
 * accessors read back.
 */
#include "engine/base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>

#include <fmt/format.h>

namespace engine {
namespace {

// Indexed by the enumerator's value, so the names must stand in the order of `Json::Kind`.
const char* NameOf(Json::Kind kind) {
    constexpr const char* names[] = {"null", "boolean", "integer", "number", "string", "array", "object"};
    return names[static_cast<size_t>(kind)];
}

// Whether the value converts to `int64_t` without loss. The upper bound is exclusive, since 2^63
// itself does not fit; NaN fails the comparisons, and infinity the range.
bool IsWhole(double value) {
    return value >= -0x1p63 && value < 0x1p63 && std::trunc(value) == value;
}

/// The length of the multi-byte UTF-8 sequence that starts `text`, or 0 if it is not a valid one.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Leads below 0xC2 are continuation bytes or would start an overlong two-byte form; those
    // above 0xF4 lie past U+10FFFF. The size is checked here, before any further byte is read.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
    // The second byte's range narrows for four leads: after 0xE0 and 0xF0 to refuse overlong
    // forms, after 0xED to refuse surrogates, after 0xF4 to stay within U+10FFFF. So ED A0 80,
    // which would be U+D800, is refused.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

// Expects a code point up to U+10FFFF that is no surrogate, which `ParseEscape` sees to. U+20AC,
// for example, takes the third branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// Parses the text of RFC 8259, strictly, into a tree. Children wait on shared stacks, so each container is allocated
/// once, at its exact size, and each string too. A failure keeps where it happened and why, never what the text says.
class TreeBuilder {
public:
    // A builder serves one text: the stacks are not emptied at the start. On success exactly one
    // value is left on `m_Values`.
    bool Build(std::string_view text, Json::Comments comments) {
        m_Begin = m_Next = text.data();
        m_End = m_Begin + text.size();
        m_Comments = comments == Json::Comments::Allow;
        // A zero byte is refused wherever it stands, as the text of a C program would end there.
        if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
            // Moves the cursor so that the error points at the zero byte, not at the start of the
            // text.
            m_Next = m_Begin + zero;
            return Fail("unexpected zero byte");
        }
        // A byte order mark may open the text.
        if (text.starts_with("\xEF\xBB\xBF")) m_Next += 3;
        if (!SkipSpace() || !ParseValue(0) || !SkipSpace()) return false;
        return m_Next == m_End || Fail("unexpected text after the value");
    }

    // Call it once, after `Build` has returned true: it moves the root out of the stack.
    Json TakeResult() { return std::move(m_Values.back()); }

    JsonException Error(std::string_view text) const {
        const std::string_view before = text.substr(0, m_Offset == 0 ? 0 : m_Offset - 1);
        const auto line = std::ranges::count(before, '\n') + 1;
        const size_t lineStart = line == 1 ? 0 : before.rfind('\n') + 1;
        return {m_Error, static_cast<int>(line), static_cast<int>(before.size() - lineStart + 1)};
    }

private:
    /// Always false; the character at the cursor, or the last one at the end, is the one to blame.
    bool Fail(std::string_view reason) {
        m_Error = reason;
        // Counts from one, so that zero is left for an empty text. At the end nothing is added:
        // for "[1" the offset is 2, which blames the "1".
        m_Offset = static_cast<size_t>(m_Next - m_Begin) + (m_Next == m_End ? 0 : 1);
        return false;
    }

    // False only for a malformed comment. Where comments are refused, a slash stays under the
    // cursor, and whoever expects something else there reports it.
    bool SkipSpace() {
        while (m_Next != m_End) {
            const char c = *m_Next;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++m_Next;
            } else if (c == '/' && m_Comments) {
                if (!SkipComment()) return false;
            } else {
                break;
            }
        }
        return true;
    }

    bool SkipComment() {
        ++m_Next;
        if (m_Next != m_End && *m_Next == '/') {
            while (m_Next != m_End && *m_Next != '\n' && *m_Next != '\r') ++m_Next;
            // The line break is left for the loop in `SkipSpace`. The end of the text closes such
            // a comment too.
            return true;
        }
        if (m_Next == m_End || *m_Next != '*') return Fail("invalid comment; expecting '/' or '*' after '/'");
        for (++m_Next; m_Next != m_End; ++m_Next) {
            if (*m_Next == '*' && m_Next + 1 != m_End && m_Next[1] == '/') {
                m_Next += 2;
                return true;
            }
        }
        return Fail("invalid comment; missing closing '*/'");
    }

    // On success, pushes exactly one value and leaves the cursor just past it. The containers
    // count on this when they work out which values are theirs.
    bool ParseValue(int depth) {
        if (m_Next == m_End) return Fail("unexpected end of input");
        switch (*m_Next) {
            case '{': return ParseObject(depth);
            case '[': return ParseArray(depth);
            case '"': {
                std::string value;
                if (!ParseString(value)) return false;
                m_Values.emplace_back(std::move(value));
                return true;
            }
            case 't': return ParseLiteral("true", true);
            case 'f': return ParseLiteral("false", false);
            case 'n': return ParseLiteral("null", nullptr);
            // Whatever starts no other value ends up here too, and is refused as "expected a
            // value".
            default: return ParseNumber();
        }
    }

    // Blames the first character that differs. What follows the word is left to the caller:
    // "truex" passes here and fails at the "x".
    template <class T>
    bool ParseLiteral(std::string_view word, T value) {
        for (const char c : word) {
            if (m_Next == m_End || *m_Next != c) return Fail("invalid literal");
            ++m_Next;
        }
        m_Values.emplace_back(value);
        return true;
    }

    // Enters a container with the cursor on its opening character. The outermost has depth 0, so
    // `MaxDepth` nested containers pass and one more fails, which also bounds the recursion.
    bool Open(int depth) {
        if (depth == Json::MaxDepth) return Fail(fmt::format("nested deeper than {} levels", Json::MaxDepth));
        ++m_Next;
        // Kept as an index, since an iterator would not survive the growth of `m_Values`.
        m_Starts.push_back(std::ssize(m_Values));
        return SkipSpace();
    }

    /// After an item: true with the cursor past a comma, or past the closing character with `closed` set.
    bool Separator(char close, bool& closed) {
        if (!SkipSpace()) return false;
        if (m_Next == m_End) return Fail("unexpected end of input");
        if (*m_Next != ',' && *m_Next != close) {
            return Fail(close == ']' ? "expected ',' or ']'" : "expected ',' or '}'");
        }
        closed = *m_Next++ == close;
        // Space after a comma is skipped here, as an item must follow; space after the closing
        // character is left to the enclosing container or `Build`.
        return closed || SkipSpace();
    }

    bool ParseArray(int depth) {
        if (!Open(depth)) return false;
        // An empty array is recognised only here, before the first item. After a comma a value is
        // required, so "[1,]" fails at the bracket.
        bool closed = m_Next != m_End && *m_Next == ']';
        if (closed) ++m_Next;
        while (!closed) {
            if (!ParseValue(depth + 1) || !Separator(']', closed)) return false;
        }
        // Taken only now, because parsing the items may have moved the stack's storage.
        const auto first = m_Values.begin() + m_Starts.back();
        return Close(Json::Array({std::make_move_iterator(first), std::make_move_iterator(m_Values.end())}));
    }

    bool ParseObject(int depth) {
        if (!Open(depth)) return false;
        bool closed = m_Next != m_End && *m_Next == '}';
        if (closed) ++m_Next;
        while (!closed) {
            if (m_Next == m_End) return Fail("unexpected end of input");
            if (*m_Next != '"') return Fail("expected a member's name");
            // The reference to the new name is used only while the string is read. The name then
            // waits on the stack while its value is parsed, and objects within that value push and
            // remove their own names above it.
            if (!ParseString(m_Keys.emplace_back()) || !SkipSpace()) return false;
            if (m_Next == m_End || *m_Next != ':') return Fail("expected ':' after a member's name");
            ++m_Next;
            if (!SkipSpace() || !ParseValue(depth + 1) || !Separator('}', closed)) return false;
        }
        // Names are not counted separately: each child value has one, and nested objects have
        // already removed theirs. In {"a":{"b":1},"c":2} the inner object takes "b" alone, and the
        // outer one then finds "a" and "c" on top. Repeated names are all kept, in order.
        const auto count = std::ssize(m_Values) - m_Starts.back();
        std::vector<Json::Member> members;
        members.reserve(static_cast<size_t>(count));
        auto name = m_Keys.end() - count;
        for (auto value = m_Values.end() - count; value != m_Values.end(); ++value, ++name)
            members.emplace_back(std::move(*name), std::move(*value));
        m_Keys.resize(m_Keys.size() - members.size());
        return Close(Json::Object(std::move(members)));
    }

    // Replaces the children on the stack with their container. They have been moved into
    // `container` by now, so the shrinking drops only emptied values.
    bool Close(Json container) {
        m_Values.resize(static_cast<size_t>(m_Starts.back()));
        m_Starts.pop_back();
        m_Values.push_back(std::move(container));
        return true;
    }

    /// The cursor is on the opening quote.
    bool ParseString(std::string& out) {
        ++m_Next;
        // Most strings hold no escape and no other character than ASCII: they are copied in one piece.
        const char* plain = m_Next;
        // The casts matter where `char` is signed: there a byte from 0x80 up would be negative and
        // pass for a control character.
        while (plain != m_End && *plain != '"' && *plain != '\\' && static_cast<unsigned char>(*plain) >= 0x20 &&
               static_cast<unsigned char>(*plain) < 0x80)
            ++plain;
        if (plain != m_End && *plain == '"') {
            out = std::string(m_Next, plain);
            m_Next = plain + 1;
            return true;
        }
        // Keeps the plain part, and goes on one character at a time from the one that ended it.
        out.assign(m_Next, plain);
        m_Next = plain;
        while (true) {
            if (m_Next == m_End) return Fail("invalid string: missing closing quote");
            const auto c = static_cast<unsigned char>(*m_Next);
            if (c == '"') {
                ++m_Next;
                return true;
            }
            if (c < 0x20) return Fail("invalid string: control characters must be escaped");
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
                ++m_Next;
            } else {
                // Passing what is left of the text lets a sequence cut off by the end be refused
                // rather than read beyond it.
                const size_t length = SequenceLength({m_Next, static_cast<size_t>(m_End - m_Next)});
                if (length == 0) return Fail("invalid string: ill-formed UTF-8 byte");
                out.append(m_Next, length);
                m_Next += length;
            }
        }
    }

    // The cursor is on the backslash; on success it ends up past the whole escape, both halves of
    // a surrogate pair included.
    bool ParseEscape(std::string& out) {
        ++m_Next;
        if (m_Next == m_End) return Fail("invalid string: missing closing quote");
        switch (*m_Next++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            // The switch has already stepped past the character; going back makes the error point
            // at it.
            default: --m_Next; return Fail("invalid string: forbidden character after backslash");
        }
        uint32_t code = 0;
        if (!ParseHex(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            // The length is tested first, so that neither character is read past the end.
            if (m_End - m_Next < 2 || m_Next[0] != '\\' || m_Next[1] != 'u') {
                return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            m_Next += 2;
            if (!ParseHex(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) {
                return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200, which
            // is U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // Adds the digits onto `code`, which must therefore come in as zero. The digits "00e9" give 14
    // * 16 + 9 = 233.
    bool ParseHex(uint32_t& code) {
        for (int i = 0; i < 4; ++i, ++m_Next) {
            if (m_Next == m_End) return Fail("invalid string: '\\u' must be followed by 4 hex digits");
            const char c = *m_Next;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return Fail("invalid string: '\\u' must be followed by 4 hex digits");
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }

    // Walks the number by JSON's grammar before converting it, since `std::from_chars` alone would
    // take forms that JSON forbids, such as "01" or "1.". The cursor must not be at the end.
    bool ParseNumber() {
        const char* start = m_Next;
        const auto isDigit = [&] { return m_Next != m_End && *m_Next >= '0' && *m_Next <= '9'; };
        const bool negative = *m_Next == '-';
        if (negative) ++m_Next;
        if (!isDigit()) return Fail(negative ? "invalid number; expected digit after '-'" : "expected a value");
        // Nothing may follow a leading zero but a fraction or an exponent: of "012" only the "0"
        // is taken, and the caller then refuses the "1".
        if (*m_Next == '0') {
            ++m_Next;
        } else {
            while (isDigit()) ++m_Next;
        }
        // Goes by the spelling, not the value: "1" becomes an integer, while "1.0" and "1e0"
        // become doubles.
        bool whole = true;
        if (m_Next != m_End && *m_Next == '.') {
            whole = false;
            ++m_Next;
            if (!isDigit()) return Fail("invalid number; expected digit after '.'");
            while (isDigit()) ++m_Next;
        }
        if (m_Next != m_End && (*m_Next == 'e' || *m_Next == 'E')) {
            whole = false;
            ++m_Next;
            if (m_Next != m_End && (*m_Next == '+' || *m_Next == '-')) ++m_Next;
            if (!isDigit()) return Fail("invalid number; expected '+', '-', or digit after exponent");
            while (isDigit()) ++m_Next;
        }
        if (whole) {
            // Whole numbers past 64 bits are kept as the nearest double.
            if (negative) {
                int64_t value = 0;
                if (std::from_chars(start, m_Next, value).ec == std::errc()) return Push(value);
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, m_Next, value).ec == std::errc()) {
                    // From 2^63 up to the end of the unsigned range the number no longer fits an
                    // integer and is kept as a double.
                    return std::in_range<int64_t>(value) ? Push(static_cast<int64_t>(value))
                                                         : Push(static_cast<double>(value));
                }
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, m_Next, value);
        if (error == std::errc::result_out_of_range) {
            // Too small a number reads as the nearest there is (zero, or a denormal); too large a one is refused.
            value = std::strtod(std::string(start, m_Next).c_str(), nullptr);
            // "1e400" comes out infinite and is refused; "1e-400" comes out as zero and passes.
            if (!std::isfinite(value)) {
                // Back to the first character, so that the error points at the number and not past
                // it.
                m_Next = start;
                return Fail("number overflow");
            }
        }
        return Push(value);
    }

    template <class T>
    bool Push(T value) {
        m_Values.emplace_back(value);
        return true;
    }

    // The three pointers look into the caller's text, which has to outlive the parsing.
    const char* m_Begin = nullptr;
    const char* m_Next = nullptr;
    const char* m_End = nullptr;
    bool m_Comments = false;
    // Finished values that no container has taken yet, those of the innermost open container on
    // top.
    std::vector<Json> m_Values;
    // Names of the members of objects that are still open, in step with their values.
    std::vector<std::string> m_Keys;
    // For each open container, the index in `m_Values` of its first child.
    std::vector<std::ptrdiff_t> m_Starts;
    std::string m_Error;
    // One past the offset of the character to blame; zero only where the text is empty.
    size_t m_Offset = 0;
};

// Appends a value's text to a string that it does not own. An indent of zero or less writes
// everything on one line, without spaces.
class TextWriter {
public:
    // Raised to zero before the conversion, as a negative number would become a huge unsigned one.
    TextWriter(std::string& out, int indent) : m_Out(out), m_Indent(static_cast<size_t>(std::max(indent, 0))) {}

    void Write(const Json& value) {
        switch (value.GetKind()) {
            case Json::Kind::Null: m_Out += "null"; break;
            case Json::Kind::Bool: m_Out += value.AsBool() ? "true" : "false"; break;
            case Json::Kind::Integer: m_Out += fmt::format_int(value.AsInt64()).c_str(); break;
            case Json::Kind::Double: WriteDouble(value.AsDouble()); break;
            case Json::Kind::String: WriteString(value.AsString()); break;
            case Json::Kind::Array: WriteEntries('[', value.Items(), ']'); break;
            case Json::Kind::Object: WriteEntries('{', value.Members(), '}'); break;
        }
    }

private:
    // This overload lets `WriteEntries` serve arrays and objects alike.
    void Write(const Json::Member& member) {
        WriteString(member.first);
        m_Out += m_Indent > 0 ? ": " : ":";
        Write(member.second);
    }

    template <class T>
    void WriteEntries(char open, const std::vector<T>& entries, char close) {
        m_Out += open;
        ++m_Depth;
        for (const T& entry : entries) {
            // Comparing addresses tells the first entry from the rest, so a comma goes before each
            // of the others.
            if (&entry != entries.data()) m_Out += ',';
            BreakLine();
            Write(entry);
        }
        --m_Depth;
        // The depth is already lowered, so the closing character lines up with the line that
        // opened the container. An empty one stays "[]" or "{}".
        if (!entries.empty()) BreakLine();
        m_Out += close;
    }

    void BreakLine() {
        if (m_Indent > 0) m_Out.append(1, '\n').append(m_Indent * m_Depth, ' ');
    }

    void WriteDouble(double value) {
        // JSON has no numbers for these. They are written as the strings that `AsDouble` turns
        // back into the same values.
        if (std::isnan(value)) return WriteString("NaN");
        if (std::isinf(value)) return WriteString(value > 0 ? "Infinity" : "-Infinity");
        const size_t start = m_Out.size();
        fmt::format_to(std::back_inserter(m_Out), "{}", value);
        // Keeps the kind through a round trip: 3 would be read back as an integer, so it is
        // written "3.0", while "1e+20" is left alone. The search begins at `start`, since earlier
        // output may hold such characters.
        if (m_Out.find_first_of(".e", start) == std::string::npos) m_Out += ".0";
    }

    // The output is valid UTF-8 whatever comes in: each byte that starts no valid sequence becomes
    // one U+FFFD, and reading resumes at the next byte.
    void WriteString(std::string_view text) {
        m_Out += '"';
        while (!text.empty()) {
            size_t length = 1;
            if (static_cast<unsigned char>(text[0]) < 0x80) {
                WriteAscii(text[0]);
            } else if (const size_t valid = SequenceLength(text)) {
                length = valid;
                m_Out += text.substr(0, length);
            } else {
                m_Out += "\uFFFD";
            }
            text.remove_prefix(length);
        }
        m_Out += '"';
    }

    void WriteAscii(char c) {
        switch (c) {
            case '"': m_Out += "\\\""; break;
            case '\\': m_Out += "\\\\"; break;
            case '\b': m_Out += "\\b"; break;
            case '\f': m_Out += "\\f"; break;
            case '\n': m_Out += "\\n"; break;
            case '\r': m_Out += "\\r"; break;
            case '\t': m_Out += "\\t"; break;
            default:
                if (c < ' ')
                    m_Out += fmt::format("\\u{:04x}", static_cast<int>(c));
                else
                    m_Out += c;
        }
    }

    std::string& m_Out;
    size_t m_Indent;
    size_t m_Depth = 0;
};

bool HasMembersOf(const Json& object, const Json& other) {
    return std::ranges::all_of(other.Members(),
                               [&](const Json::Member& member) { return object.Find(member.first) != nullptr; });
}

// Ignores the order of members, and compares names both ways, since repeated names make the sizes
// no guide. Of a repeated name only the member that `Find` gives counts, so {"a":1,"a":2} equals
// {"a":2}. Each lookup is a linear search, which makes this quadratic in the number of members.
bool SameMembers(const Json& left, const Json& right) {
    return HasMembersOf(left, right) && std::ranges::all_of(left.Members(), [&](const Json::Member& member) {
               const Json* value = right.Find(member.first);
               return value && (left.Find(member.first) != &member.second || *value == member.second);
           });
}

} // namespace

JsonException::JsonException(const std::string& message, int line, int column)
    : FormatException(fmt::format("Malformed JSON at line {}, column {}: {}", line, column, message)),
      m_Line(line),
      m_Column(column) {}

Json Json::Parse(std::string_view text, Comments comments) {
    TreeBuilder builder;
    if (!builder.Build(text, comments)) throw builder.Error(text);
    return builder.TakeResult();
}

bool Json::TryParse(std::string_view text, Json& result) {
    return TryParse(text, Comments::Refuse, result);
}

// On failure `result` keeps what it held.
bool Json::TryParse(std::string_view text, Comments comments, Json& result) {
    TreeBuilder builder;
    if (!builder.Build(text, comments)) return false;
    result = builder.TakeResult();
    return true;
}

Json Json::Array() {
    return Array({});
}

Json Json::Array(std::vector<Json> items) {
    Json result;
    std::construct_at(&result.m_Items, std::move(items));
    // Set once the vector is alive, because `Release` goes by the kind to know what to destroy.
    result.m_Kind = Kind::Array;
    return result;
}

Json Json::Object() {
    return Object({});
}

Json Json::Object(std::vector<Member> members) {
    Json result;
    std::construct_at(&result.m_Members, std::move(members));
    result.m_Kind = Kind::Object;
    return result;
}

// Stores the double that the float's shortest text stands for, so that 0.1f is written as 0.1 and
// not as 0.10000000149011612. Values that are not finite are kept as they are.
Json::Json(float value) : m_Kind(Kind::Double), m_Double(value) {
    if (!std::isfinite(value)) return;
    char text[32];
    double shortest = 0;
    std::from_chars(text, std::to_chars(text, std::end(text), value).ptr, shortest);
    // Rounding twice can land on the neighbouring float.
    if (static_cast<float>(shortest) == value) m_Double = shortest;
}

Json::Json(std::string value) : m_Kind(Kind::String), m_String(std::move(value)) {}
Json::Json(std::string_view value) : m_Kind(Kind::String), m_String(value) {}
Json::Json(const char* value) : m_Kind(Kind::String), m_String(value) {}

Json::Json(const Json& other) : m_Kind(other.m_Kind) {
    switch (m_Kind) {
        case Kind::Null: break;
        case Kind::Bool: m_Bool = other.m_Bool; break;
        case Kind::Integer: m_Integer = other.m_Integer; break;
        case Kind::Double: m_Double = other.m_Double; break;
        case Kind::String: std::construct_at(&m_String, other.m_String); break;
        case Kind::Array: std::construct_at(&m_Items, other.m_Items); break;
        case Kind::Object: std::construct_at(&m_Members, other.m_Members); break;
    }
}

// Leaves the other value null, not merely empty.
Json::Json(Json&& other) noexcept {
    Take(other);
}

// The parameter is a value of its own before the old content is released, so assigning a value to
// itself, or one of its own children to it, works.
Json& Json::operator=(Json other) noexcept {
    Release();
    Take(other);
    return *this;
}

// Expects this value to hold no live string or vector: what is there is constructed over, not
// destroyed. Assignment therefore calls `Release` first.
void Json::Take(Json& other) noexcept {
    m_Kind = other.m_Kind;
    switch (m_Kind) {
        case Kind::Null: break;
        case Kind::Bool: m_Bool = other.m_Bool; break;
        case Kind::Integer: m_Integer = other.m_Integer; break;
        case Kind::Double: m_Double = other.m_Double; break;
        case Kind::String: std::construct_at(&m_String, std::move(other.m_String)); break;
        case Kind::Array: std::construct_at(&m_Items, std::move(other.m_Items)); break;
        case Kind::Object: std::construct_at(&m_Members, std::move(other.m_Members)); break;
    }
    other.Release();
}

// Ends as null, so that a second call finds nothing to destroy and the storage may be filled anew.
void Json::Release() noexcept {
    if (IsString()) std::destroy_at(&m_String);
    if (IsArray()) std::destroy_at(&m_Items);
    if (IsObject()) std::destroy_at(&m_Members);
    m_Kind = Kind::Null;
}

// Must come before a direct read of a member, since only the one that the kind names is alive.
void Json::Require(Kind kind) const {
    if (m_Kind != kind) throw JsonException(fmt::format("expected {}, found {}", NameOf(kind), KindName()));
}

const char* Json::KindName() const {
    return NameOf(m_Kind);
}

bool Json::AsBool() const {
    Require(Kind::Bool);
    return m_Bool;
}

int64_t Json::AsInt64() const {
    // A double without a fraction passes as an integer: 3.0 gives 3, while 3.5 falls through and
    // throws.
    if (m_Kind == Kind::Double && IsWhole(m_Double)) return static_cast<int64_t>(m_Double);
    Require(Kind::Integer);
    return m_Integer;
}

// Integers beyond 2^53 may be rounded. The three strings are those that `WriteDouble` uses; any
// other string throws.
double Json::AsDouble() const {
    if (IsInteger()) return static_cast<double>(m_Integer);
    if (IsString()) {
        if (m_String == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (m_String == "Infinity") return std::numeric_limits<double>::infinity();
        if (m_String == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Require(Kind::Double);
    return m_Double;
}

const std::string& Json::AsString() const {
    Require(Kind::String);
    return m_String;
}

const std::vector<Json>& Json::Items() const {
    Require(Kind::Array);
    return m_Items;
}

std::vector<Json>& Json::Items() {
    Require(Kind::Array);
    return m_Items;
}

const std::vector<Json::Member>& Json::Members() const {
    Require(Kind::Object);
    return m_Members;
}

std::vector<Json::Member>& Json::Members() {
    Require(Kind::Object);
    return m_Members;
}

// Searches from the back, so that the last of several members with the same name wins. Anything
// but an object gives null rather than an exception.
const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (auto member = m_Members.rbegin(); member != m_Members.rend(); ++member)
        if (member->first == key) return &member->second;
    return nullptr;
}

Json* Json::Find(std::string_view key) {
    return const_cast<Json*>(std::as_const(*this).Find(key));
}

const Json& Json::At(std::string_view key) const {
    // Checked first, so that a wrong kind is reported as such and not as a missing member.
    Require(Kind::Object);
    if (const Json* value = Find(key)) return *value;
    throw JsonException(fmt::format("member '{}' is missing", key));
}

Json& Json::At(std::string_view key) {
    return const_cast<Json&>(std::as_const(*this).At(key));
}

// A null value turns into an object first; other kinds throw. An existing member is replaced where
// it stands, and a new one goes to the end. The reference lasts until the members are next added
// to or removed.
Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) *this = Object();
    if (Json* existing = Find(key)) return *existing = std::move(value);
    return Members().emplace_back(key, std::move(value)).second;
}

bool Json::Remove(std::string_view key) {
    // The name is copied because `key` may view the name of a member here, which the erasing moves
    // about. All members of that name go, or an earlier one would come to light in `Find`.
    return std::erase_if(Members(), [name = std::string(key)](const Member& member) { return member.first == name; }) >
           0;
}

Json& Json::Append(Json value) {
    if (IsNull()) *this = Array();
    return Items().emplace_back(std::move(value));
}

// Gives 0 for anything but a container, strings included. Repeated names are counted each time.
size_t Json::Size() const {
    return IsArray() ? m_Items.size() : IsObject() ? m_Members.size() : 0;
}

std::string Json::Dump(int indent) const {
    std::string text;
    TextWriter(text, indent).Write(*this);
    return text;
}

bool Json::operator==(const Json& other) const {
    if (m_Kind != other.m_Kind) {
        // An integer equals a double of the same whole value, so 1 equals 1.0. They are compared
        // as integers, since converting to double would make 9007199254740993 equal
        // 9007199254740992.0; `IsWhole` comes first so that `AsInt64` cannot throw.
        return IsNumber() && other.IsNumber() && IsWhole(IsInteger() ? other.m_Double : m_Double) &&
               AsInt64() == other.AsInt64();
    }
    switch (m_Kind) {
        case Kind::Null: return true;
        case Kind::Bool: return m_Bool == other.m_Bool;
        case Kind::Integer: return m_Integer == other.m_Integer;
        // As usual for floating point, NaN differs from itself, and so does any tree that holds
        // one.
        case Kind::Double: return m_Double == other.m_Double;
        case Kind::String: return m_String == other.m_String;
        case Kind::Array: return m_Items == other.m_Items;
        case Kind::Object: return SameMembers(*this, other);
    }
    return false;
}

} // namespace engine
