#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/base/object.h"

/// Values that a caller feeds into one run. A step that needs a kind of context stays idle without it.
class IRizevContext : public virtual Object {};

/// One value, readable as a text, a number or a flag.
class RizevValueContext : public IRizevContext {
public:
    /// "T" and "F" are flags, and a text that reads as a number is that number.
    explicit RizevValueContext(std::string_view value);
    explicit RizevValueContext(const char* value) : RizevValueContext(std::string_view(value)) {}
    explicit RizevValueContext(float value) : m_Int(engine::RoundToInt(value)), m_Float(value) {}
    explicit RizevValueContext(int value) : m_Int(value), m_Float(static_cast<float>(value)) {}
    explicit RizevValueContext(bool value) : m_Int(value) {}

    const std::string& StringValue() const { return m_String; }
    int IntValue() const { return m_Int; }
    float FloatValue() const { return m_Float; }
    bool BoolValue() const { return m_Int > 0; }

private:
    std::string m_String;
    int m_Int = 0;
    float m_Float = 0;
};

/// The two ends of a slider's move. A duration of 0 or less leaves the step's own in force.
class RizevFromToPercentContext : public IRizevContext {
public:
    RizevFromToPercentContext(float fromValue, float toValue, float duration)
        : m_From(fromValue), m_To(toValue), m_Duration(duration) {}

    float FromValue() const { return m_From; }
    float ToValue() const { return m_To; }
    float Duration() const { return m_Duration; }

private:
    float m_From;
    float m_To;
    float m_Duration;
};

/// A world position to fly to.
class RizevPositionContext : public IRizevContext {
public:
    explicit RizevPositionContext(Vector3 target) : m_Target(target) {}

    Vector3 Target() const { return m_Target; }
    /// For an owner that plays its animations again and again with one context.
    void SetTarget(Vector3 target) { m_Target = target; }

private:
    Vector3 m_Target;
};
