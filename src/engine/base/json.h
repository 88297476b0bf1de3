#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/exception.h"

namespace engine {

/// Malformed JSON text, or a value of another kind than was asked for.
class JsonException : public FormatException {
public:
    using FormatException::FormatException;
    JsonException(const std::string& message, int line, int column);

    /// Where in the text a parse failed, counted from 1. Both are 0 for other errors.
    int Line() const { return m_Line; }
    int Column() const { return m_Column; }

private:
    int m_Line = 0;
    int m_Column = 0;
};

/// A JSON value that owns its children. Objects keep their members in order; of equal keys the last one counts.
class Json {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Double, String, Array, Object };
    enum class Comments { Refuse, Allow };
    using Member = std::pair<std::string, Json>;

    /// Text that nests deeper than this is refused, so code may recurse over parsed values.
    static constexpr int MaxDepth = 128;

    static Json Parse(std::string_view text, Comments comments = Comments::Refuse);
    /// Leaves `result` alone when the text is malformed.
    static bool TryParse(std::string_view text, Json& result);
    static bool TryParse(std::string_view text, Comments comments, Json& result);

    static Json Array();
    static Json Array(std::vector<Json> items);
    static Json Object();
    static Json Object(std::vector<Member> members);

    Json() {}
    Json(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Json(T value) : m_Kind(Kind::Bool), m_Bool(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : m_Kind(Kind::Integer), m_Integer(static_cast<int64_t>(value)) {}
    Json(double value) : m_Kind(Kind::Double), m_Double(value) {}
    /// Holds the number that the float's shortest text stands for, so that 0.1f is written as 0.1.
    Json(float value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json() {
        if (m_Kind >= Kind::String) Release();
    }

    Kind GetKind() const { return m_Kind; }
    /// "null", "boolean", "integer", "number", "string", "array" or "object".
    const char* KindName() const;
    bool IsNull() const { return m_Kind == Kind::Null; }
    bool IsBool() const { return m_Kind == Kind::Bool; }
    bool IsInteger() const { return m_Kind == Kind::Integer; }
    bool IsNumber() const { return m_Kind == Kind::Integer || m_Kind == Kind::Double; }
    bool IsString() const { return m_Kind == Kind::String; }
    bool IsArray() const { return m_Kind == Kind::Array; }
    bool IsObject() const { return m_Kind == Kind::Object; }

    // These throw JsonException for a value of another kind.
    bool AsBool() const;
    /// Also takes a number such as 3.0, which has no fraction.
    int64_t AsInt64() const;
    /// Also takes the strings that `Dump` writes for numbers that are not finite.
    double AsDouble() const;
    const std::string& AsString() const;
    const std::vector<Json>& Items() const;
    std::vector<Json>& Items();
    const std::vector<Member>& Members() const;
    std::vector<Member>& Members();

    /// Null when there is no such member, or this is not an object.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    /// Throws JsonException when there is no such member.
    const Json& At(std::string_view key) const;
    Json& At(std::string_view key);
    /// Replaces the member in place or adds it at the end, and returns the stored value. Null becomes an object.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Returns the stored value. Null becomes an array.
    Json& Append(Json value);
    /// The number of items or members; 0 for any other kind.
    size_t Size() const;

    /// Compact text, or one entry a line when `indent` is positive. Bytes that are not UTF-8 become U+FFFD, and
    /// numbers that are not finite become the strings "NaN", "Infinity" and "-Infinity".
    std::string Dump(int indent = 0) const;

    /// Numbers compare by value, and the order of members does not matter.
    bool operator==(const Json& other) const;

private:
    void Release() noexcept;
    void Take(Json& other) noexcept;
    void Require(Kind kind) const;

    Kind m_Kind = Kind::Null;
    union {
        bool m_Bool;
        int64_t m_Integer;
        double m_Double;
        std::string m_String;
        std::vector<Json> m_Items;
        std::vector<Member> m_Members;
    };
};

} // namespace engine
