/*
 * Carries out single modifier steps on stat values and lets content write a plain number for a
 * value. `ValueWithMods::GetValue` feeds the result of one `Apply` into the next, so the order of
 * modifiers matters: 10 with Add 5 then Multiply 2 gives 30, the reverse gives 25. Each step reads
 * its operand with the same stats before it picks the operation.
 */
#include "combat/units/stats/stat_value.h"

#include "core/logging/debug_util.h"
#include "engine/base/json.h"
#include "engine/base/numeric.h"

QUOR_ENUM(StatValue::FloatValueModifier::ModifierType, None, Add, PercentDelta, Divide, PercentNormalized,
          PercentDeltaDivide, Multiply, Subtract);
QUOR_ENUM(StatValue::IntValueModifier::ModifierType, None, Add, Multiply, Divide);

QUOR_REGISTER(StatValue::FloatValueModifier) {
    QUOR_FIELDS(m_Type, m_ModValue);
}

QUOR_REGISTER(StatValue::IntValueModifier) {
    QUOR_FIELDS(m_Type, m_ModValue);
}

namespace StatValue {
namespace {

/// A negative factor counts as 0, with a warning.
float Factor(float factor, float operand, std::string_view what) {
    if (factor < 0) {
        Core::DebugUtil::Warning("FloatValueModifier.Apply() ", Format(what, operand),
                                 " would invert ths sign of the stat value, this is not supported. Is this intended?");
    }
    return std::max(factor, 0.0f);
}

} // namespace

// A bare 5 becomes an object whose `m_DefaultValue` is 5; an object passes through unchanged.
engine::Json ValueBase::ExpandShorthand(const engine::Json& json) {
    return json.IsObject() ? json : engine::Json::Object({{"m_DefaultValue", json}});
}

float FloatValueModifier::Apply(float value, const Ref<AppliedStats>& stats) const {
    const float operand = m_ModValue.GetValue(stats);
    switch (m_Type) {
        case ModifierType::Add: return value + operand;
        case ModifierType::Subtract: return value - operand;
        case ModifierType::Multiply: return value * operand;
        case ModifierType::Divide: return value / operand;
        // The operand is a change relative to 1: 0.25 turns 100 into 125, and -1.5 gives a factor
        // of -0.5, which is raised to 0.
        case ModifierType::PercentDelta:
            return value * Factor(1 + operand, operand, "PercentDelta {0} less than -1.0f");
        // Here the operand is the whole factor, so 0.25 turns 100 into 25.
        case ModifierType::PercentNormalized: return value * Factor(operand, operand, "Negative PercentNormalized {0}");
        case ModifierType::PercentDeltaDivide:
            // An operand of -1 would make the divisor 0, so the result is set to 0 directly. With
            // 0.25, 100 becomes 80.
            if (operand == -1) return 0;
            return value / Factor(1 + operand, operand, "PercentDeltaDivide {0} less than or equal to -1.0f");
        default: return value;
    }
}

int IntValueModifier::Apply(int value, const Ref<AppliedStats>& stats) const {
    const int operand = m_ModValue.GetValue(stats);
    switch (m_Type) {
        case ModifierType::Add: return engine::WrapAdd(value, operand);
        case ModifierType::Multiply: return engine::WrapMul(value, operand);
        // Integer division by zero is undefined in C++, so a zero operand yields 0 before the
        // division is reached.
        case ModifierType::Divide: return operand == 0 ? 0 : engine::Divide(value, operand);
        default: return value;
    }
}

} // namespace StatValue
