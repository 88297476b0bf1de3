#pragma once

#include <string>

#include "engine/base/object.h"

/// A cell of a stat table, which may be a number, a flag ("T" or "F") or a text.
class TunableValue {
    QUOR_TYPE(TunableValue);

public:
    static const TunableValue ZERO;
    static const TunableValue ONE;

    constexpr TunableValue() = default;
    constexpr TunableValue(int integer, float number, std::string text)
        : m_String(std::move(text)), m_Int(integer), m_Float(number) {}
    explicit constexpr TunableValue(int value) : m_Int(value), m_Float(static_cast<float>(value)) {}
    explicit constexpr TunableValue(bool value) : TunableValue(value ? 1 : 0) {}
    /// The integer is the nearest one; halves go to the even neighbour.
    explicit TunableValue(float value);

    static TunableValue CreateFromRawString(const std::string& raw);
    static void Parse(const std::string& raw, int& i, float& f, std::string& s);
    /// Leaves both alone unless the text is a finite number.
    static bool TryParseNumber(const std::string& raw, int& i, float& f);

    const std::string& StringValue() const { return m_String; }
    int IntValue() const { return m_Int; }
    float FloatValue() const { return m_Float; }
    bool BoolValue() const { return m_Int > 0; }
    bool IsString() const { return !m_String.empty(); }

private:
    std::string m_String;
    int m_Int = 0;
    float m_Float = 0;
};

/// The copy of a `TunableValue` that a unit's applied stats work with.
struct TunableValueRT {
    static const TunableValueRT ZERO;
    static const TunableValueRT ONE;

    constexpr TunableValueRT() = default;
    explicit constexpr TunableValueRT(int value) : m_Float(static_cast<float>(value)), m_Int(value) {}
    explicit TunableValueRT(const TunableValue& value)
        : m_String(value.StringValue()), m_Float(value.FloatValue()), m_Int(value.IntValue()) {}

    const std::string& StringValue() const { return m_String; }
    int IntValue() const { return m_Int; }
    float FloatValue() const { return m_Float; }
    bool BoolValue() const { return m_Int > 0; }

    std::string m_String;
    float m_Float = 0;
    int m_Int = 0;
};
