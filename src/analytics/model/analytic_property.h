#pragma once

#include <string>
#include <string_view>

#include "analytics/model/analytic_value.h"
#include "engine/base/date_time.h"
#include "engine/base/ref.h"

// Typed attributes. This namespace hides the game's `Core` inside `Analytics`, so write that one `::Core` there.
namespace Analytics::Core {

/// The longest start of a text that has at most `length` UTF-16 code units, which is how the service counts.
std::string_view CutToLength(std::string_view text, size_t length);
inline bool IsLongerThan(std::string_view text, size_t length) {
    return CutToLength(text, length).size() < text.size();
}

/// What becomes of a text that is too long to send.
class StringCapPolicy : public virtual Object {
public:
    static constexpr size_t MAX_CHAR_COUNT = 4096;

    static Ref<StringCapPolicy> LimitLength();
    static Ref<StringCapPolicy> Replace();

    virtual std::string Cap(std::string_view text) const = 0;
};

/// Cuts the text, never inside a character.
class LimitLength : public StringCapPolicy {
public:
    std::string Cap(std::string_view text) const override;
};

/// Sends a marker in the text's place, for a JSON text that would not survive a cut.
class ReplaceString : public StringCapPolicy {
public:
    static constexpr std::string_view DATA_LENGTH_EXCEEDED = R"({"data":[{"exceeded_4096_chars":"TRUE"}]})";

    std::string Cap(std::string_view text) const override;
};

/// One attribute, whose key is `NamePrefix` followed by `Name`.
class IAnalyticProperty {
public:
    virtual ~IAnalyticProperty() = default;

    virtual const std::string& Name() const = 0;
    virtual const AnalyticValue& Value() const = 0;
    virtual std::string_view NamePrefix() const = 0;
};

/// What the five kinds of attribute share. They add only constructors, so a list of these holds any of them.
class AnalyticProperty : public IAnalyticProperty {
public:
    const std::string& Name() const final { return m_Name; }
    const AnalyticValue& Value() const final { return m_Value; }
    std::string_view NamePrefix() const final { return m_Prefix; }

protected:
    AnalyticProperty(const char* prefix, std::string_view name, AnalyticValue value)
        : m_Prefix(prefix), m_Name(name), m_Value(std::move(value)) {}

private:
    const char* m_Prefix;
    std::string m_Name;
    AnalyticValue m_Value;
};

struct String : AnalyticProperty {
    /// Without a policy, a text that is too long is replaced.
    String(std::string_view name, std::string_view value, const Ref<StringCapPolicy>& policy = nullptr);
};

struct Integer : AnalyticProperty {
    Integer(std::string_view name, int32_t value) : AnalyticProperty("i32__", name, value) {}
};

struct Float : AnalyticProperty {
    Float(std::string_view name, float value) : AnalyticProperty("f__", name, value) {}
};

struct Bool : AnalyticProperty {
    Bool(std::string_view name, bool value) : AnalyticProperty("b__", name, value) {}
};

/// `isUTC` only chooses the format: the time is written as it is given.
struct Date : AnalyticProperty {
    Date(std::string_view name, DateTime dateTime, bool isUTC);
    Date(std::string_view name, int64_t timestamp, bool isUTC);
};

} // namespace Analytics::Core
