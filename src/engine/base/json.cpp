#include "engine/base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

const char* NameOf(Json::Kind kind) {
    constexpr const char* names[] = {"null", "boolean", "integer", "number", "string", "array", "object"};
    return names[static_cast<size_t>(kind)];
}

bool IsWhole(double value) {
    return value >= -0x1p63 && value < 0x1p63 && std::trunc(value) == value;
}

/// Lets the parser walk a text while the builder can see how far it has come.
struct Cursor {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char& operator*() const { return **position; }
    Cursor& operator++() {
        ++*position;
        return *this;
    }
    bool operator==(const Cursor& other) const { return *position == *other.position; }

    const char** position;
};

/// Builds a tree from parser events. Children wait on shared stacks, so each container is allocated once.
class TreeBuilder {
public:
    bool Build(std::string_view text, Json::Comments comments) {
        const char* position = text.data();
        const char* end = position + text.size();
        // The parser would take a zero byte for the end of the text.
        if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
            m_Offset = zero + 1;
            m_Error = "unexpected zero byte";
            return false;
        }
        const bool built =
            nlohmann::json::sax_parse(Cursor{&position}, Cursor{&end}, this, nlohmann::json::input_format_t::json, true,
                                      comments == Json::Comments::Allow);
        m_Offset = static_cast<size_t>(position - text.data());
        return built;
    }

    Json TakeResult() { return std::move(m_Values.back()); }

    JsonException Error(std::string_view text) const {
        const std::string_view before = text.substr(0, m_Offset == 0 ? 0 : m_Offset - 1);
        const auto line = std::ranges::count(before, '\n') + 1;
        const size_t lineStart = line == 1 ? 0 : before.rfind('\n') + 1;
        return {m_Error, static_cast<int>(line), static_cast<int>(before.size() - lineStart + 1)};
    }

    // NOLINTBEGIN(readability-identifier-naming): the parser fixes these names.
    bool null() { return Push(nullptr); }
    bool boolean(bool value) { return Push(value); }
    bool number_integer(int64_t value) { return Push(value); }
    bool number_unsigned(uint64_t value) {
        return std::in_range<int64_t>(value) ? Push(value) : Push(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) { return Push(value); }
    // The parser hands over its own buffer, which it clears before it reads on, so the text is taken, not copied.
    bool string(std::string& value) { return Push(std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool key(std::string& name) {
        m_Keys.push_back(std::move(name));
        return true;
    }
    bool start_array(size_t) { return Open(); }
    bool start_object(size_t) { return Open(); }

    bool end_array() {
        const auto first = m_Values.begin() + m_Starts.back();
        return Close(Json::Array({std::make_move_iterator(first), std::make_move_iterator(m_Values.end())}));
    }

    bool end_object() {
        const auto count = std::ssize(m_Values) - m_Starts.back();
        std::vector<Json::Member> members;
        members.reserve(static_cast<size_t>(count));
        auto name = m_Keys.end() - count;
        for (auto value = m_Values.end() - count; value != m_Values.end(); ++value, ++name)
            members.emplace_back(std::move(*name), std::move(*value));
        m_Keys.resize(m_Keys.size() - members.size());
        return Close(Json::Object(std::move(members)));
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) {
        // Keep the reason only: the quoted input could hold a secret.
        std::string_view reason = error.what();
        reason = reason.substr(0, reason.find("; last read"));
        size_t start = reason.find(" - ");
        start = start == std::string_view::npos ? reason.find("] ") + 2 : start + 3;
        m_Error = reason.substr(start, 120);
        return false;
    }
    // NOLINTEND(readability-identifier-naming)

private:
    template <class T>
    bool Push(T&& value) {
        m_Values.emplace_back(std::forward<T>(value));
        return true;
    }

    bool Open() {
        if (std::ssize(m_Starts) == Json::MaxDepth) {
            m_Error = fmt::format("nested deeper than {} levels", Json::MaxDepth);
            return false;
        }
        m_Starts.push_back(std::ssize(m_Values));
        return true;
    }

    bool Close(Json container) {
        m_Values.resize(static_cast<size_t>(m_Starts.back()));
        m_Starts.pop_back();
        return Push(std::move(container));
    }

    std::vector<Json> m_Values;
    std::vector<std::string> m_Keys;
    std::vector<std::ptrdiff_t> m_Starts;
    std::string m_Error;
    size_t m_Offset = 0;
};

/// The length of the multi-byte UTF-8 sequence that starts `text`, or 0 if it is not a valid one.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

class TextWriter {
public:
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
            if (&entry != entries.data()) m_Out += ',';
            BreakLine();
            Write(entry);
        }
        --m_Depth;
        if (!entries.empty()) BreakLine();
        m_Out += close;
    }

    void BreakLine() {
        if (m_Indent > 0) m_Out.append(1, '\n').append(m_Indent * m_Depth, ' ');
    }

    void WriteDouble(double value) {
        if (std::isnan(value)) return WriteString("NaN");
        if (std::isinf(value)) return WriteString(value > 0 ? "Infinity" : "-Infinity");
        const size_t start = m_Out.size();
        fmt::format_to(std::back_inserter(m_Out), "{}", value);
        if (m_Out.find_first_of(".e", start) == std::string::npos) m_Out += ".0";
    }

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

Json::Json(Json&& other) noexcept {
    Take(other);
}

Json& Json::operator=(Json other) noexcept {
    Release();
    Take(other);
    return *this;
}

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

void Json::Release() noexcept {
    if (IsString()) std::destroy_at(&m_String);
    if (IsArray()) std::destroy_at(&m_Items);
    if (IsObject()) std::destroy_at(&m_Members);
    m_Kind = Kind::Null;
}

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
    if (m_Kind == Kind::Double && IsWhole(m_Double)) return static_cast<int64_t>(m_Double);
    Require(Kind::Integer);
    return m_Integer;
}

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
    Require(Kind::Object);
    if (const Json* value = Find(key)) return *value;
    throw JsonException(fmt::format("member '{}' is missing", key));
}

Json& Json::At(std::string_view key) {
    return const_cast<Json&>(std::as_const(*this).At(key));
}

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) *this = Object();
    if (Json* existing = Find(key)) return *existing = std::move(value);
    return Members().emplace_back(key, std::move(value)).second;
}

bool Json::Remove(std::string_view key) {
    return std::erase_if(Members(), [name = std::string(key)](const Member& member) { return member.first == name; }) >
           0;
}

Json& Json::Append(Json value) {
    if (IsNull()) *this = Array();
    return Items().emplace_back(std::move(value));
}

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
        return IsNumber() && other.IsNumber() && IsWhole(IsInteger() ? other.m_Double : m_Double) &&
               AsInt64() == other.AsInt64();
    }
    switch (m_Kind) {
        case Kind::Null: return true;
        case Kind::Bool: return m_Bool == other.m_Bool;
        case Kind::Integer: return m_Integer == other.m_Integer;
        case Kind::Double: return m_Double == other.m_Double;
        case Kind::String: return m_String == other.m_String;
        case Kind::Array: return m_Items == other.m_Items;
        case Kind::Object: return SameMembers(*this, other);
    }
    return false;
}

} // namespace engine
