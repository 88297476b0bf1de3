#pragma once

#include <vector>

#include "engine/reflect/register.h"

class AppliedStats;

/// The numbers of designer content, which are read with the stats of a unit. In content a plain number stands for a
/// value without modifiers.
namespace StatValue {

struct ValueBase {
    static engine::Json ExpandShorthand(const engine::Json& json);
};

/// A number without modifiers.
template <class T>
class Value : public ValueBase {
public:
    QUOR_TEMPLATE_TYPE(Value) {
        type.Shorthand(&ExpandShorthand);
        QUOR_FIELDS(m_DefaultValue);
    }

    explicit Value(T defaultValue = {}) : m_DefaultValue(defaultValue) {}

    // TODO(combat/units): add the stat key that a value may be bound to, and the rest of the two families.
    T GetValue(const Ref<AppliedStats>&) const { return m_DefaultValue; }
    void SetDefaultValue(T value) { m_DefaultValue = value; }

private:
    T m_DefaultValue;
};

/// A number that passes through its modifiers in order.
template <class T, class TModifier>
class ValueWithMods : public Value<T> {
public:
    QUOR_TEMPLATE_TYPE(ValueWithMods) {
        TypeOf<Value<T>>();
        QUOR_FIELDS(m_Modifiers);
    }

    using Value<T>::Value;

    T GetValue(const Ref<AppliedStats>& stats) const {
        T value = Value<T>::GetValue(stats);
        for (const TModifier& modifier : m_Modifiers) value = modifier.Apply(value, stats);
        return value;
    }
    void AddMod(TModifier modifier) { m_Modifiers.push_back(std::move(modifier)); }
    std::vector<TModifier>& GetMods() { return m_Modifiers; }

private:
    std::vector<TModifier> m_Modifiers;
};

/// One step of arithmetic on a float.
struct FloatValueModifier {
    enum class ModifierType {
        None,
        Add,
        PercentDelta,
        Divide,
        PercentNormalized,
        PercentDeltaDivide,
        Multiply,
        Subtract
    };

    float Apply(float value, const Ref<AppliedStats>& stats) const;

    ModifierType m_Type = ModifierType::None;
    Value<float> m_ModValue{0};
};

/// One step of arithmetic on an integer.
struct IntValueModifier {
    enum class ModifierType { None, Add, Multiply, Divide };

    int Apply(int value, const Ref<AppliedStats>& stats) const;

    ModifierType m_Type = ModifierType::None;
    Value<int> m_ModValue{0};
};

namespace Unit {
using FloatMod = FloatValueModifier;
using IntMod = IntValueModifier;
using Float = ValueWithMods<float, FloatMod>;
using Int = ValueWithMods<int, IntMod>;
} // namespace Unit

} // namespace StatValue
