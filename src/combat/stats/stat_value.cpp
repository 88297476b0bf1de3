/*
 * Holds the arithmetic of stat value modifiers and the helpers that the value types use for text
 * and stat reads. Each `Apply` maps one value and one operand to a result and keeps no state, so
 * the order of several modifiers is up to the caller. Percentage modifiers on floats cannot flip
 * the sign, and float divisors near 0 give 0; integer results wrap on overflow.
 */
#include "combat/stats/stat_value.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/json.h"
#include "engine/base/numeric.h"

QUOR_ENUM(StatValue::FloatModifierTypes::ModifierType, None, Add, PercentDelta, Divide, PercentNormalized,
          PercentDeltaDivide, Multiply, Subtract);
QUOR_ENUM(StatValue::IntModifierTypes::ModifierType, None, Add, Multiply, Divide);
QUOR_ENUM(StatValue::BoolModifierTypes::ModifierType, None);

// Each use registers the ten value types of one family, so a type added to both families needs
// just one new line here.
#define QUOR_REGISTER_STAT_VALUE_FAMILY(Family)      \
    QUOR_REGISTER(StatValue::Family::FloatNoMods) {} \
    QUOR_REGISTER(StatValue::Family::FloatMod) {}    \
    QUOR_REGISTER(StatValue::Family::Float) {}       \
    QUOR_REGISTER(StatValue::Family::IntNoMods) {}   \
    QUOR_REGISTER(StatValue::Family::IntMod) {}      \
    QUOR_REGISTER(StatValue::Family::Int) {}         \
    QUOR_REGISTER(StatValue::Family::BoolNoMods) {}  \
    QUOR_REGISTER(StatValue::Family::BoolMod) {}     \
    QUOR_REGISTER(StatValue::Family::Bool) {}        \
    QUOR_REGISTER(StatValue::Family::String) {}

QUOR_REGISTER_STAT_VALUE_FAMILY(Core)
QUOR_REGISTER_STAT_VALUE_FAMILY(Unit)
#undef QUOR_REGISTER_STAT_VALUE_FAMILY

namespace StatValue {
namespace {

void WarnSign(std::string_view what, float operand) {
    ::Core::DebugUtil::Warning("FloatValueModifier.Apply() ", Format(what, operand),
                               " would invert ths sign of the stat value, this is not supported. Is this intended?");
}

/// A divisor this close to 0 would send inf or NaN on to damage, speeds and positions.
float GuardedDivide(float value, float divisor, float operand) {
    // The magnitude is tested, so 0.000001 and -0.000001 both give 0. `operand` serves only the
    // message, since the divisor may be 1 plus the operand.
    if (std::abs(divisor) < ::Core::Util::EPSILON) {
        ::Core::DebugUtil::Warning("FloatValueModifier.Apply() ",
                                   Format("divisor {0} of operand {1}", divisor, operand),
                                   " is within 1e-5 of 0, so the stat value becomes 0");
        return 0;
    }
    return value / divisor;
}

} // namespace

// Lets a bare value stand for the whole object: 5 becomes an object whose `m_DefaultValue` is 5,
// while an object passes through unchanged.
engine::Json ValueBase::ExpandShorthand(const engine::Json& json) {
    return json.IsObject() ? json : engine::Json::Object({{"m_DefaultValue", json}});
}

// With a value of 100, an operand of 0.25 gives 125 as `PercentDelta`, 25 as `PercentNormalized`,
// 80 as `PercentDeltaDivide` and 400 as `Divide`. `None` leaves the value as it is.
float FloatModifierTypes::Apply(ModifierType type, float value, float operand) {
    switch (type) {
        case ModifierType::Add: return value + operand;
        case ModifierType::Subtract: return value - operand;
        case ModifierType::Multiply: return operand * value;
        case ModifierType::Divide: return GuardedDivide(value, operand, operand);
        case ModifierType::PercentDelta:
            if (operand < -1) WarnSign("PercentDelta {0} less than -1.0f", operand);
            // The factor stops at 0, so an operand of -1.5 gives 0 and not -0.5 times the value.
            return std::max(1 + operand, 0.0f) * value;
        case ModifierType::PercentNormalized:
            if (operand < 0) WarnSign("Negative PercentNormalized {0}", operand);
            return std::max(operand, 0.0f) * value;
        case ModifierType::PercentDeltaDivide:
            // Exactly -1 gives 0 with no warning; an operand just above it, such as -0.999999,
            // goes on to `GuardedDivide`, which warns.
            if (operand == -1) return 0;
            if (operand < -1) {
                WarnSign("PercentDeltaDivide {0} less than or equal to -1.0f", operand);
                return 0;
            }
            return GuardedDivide(value, 1 + operand, operand);
        default: return value;
    }
}

std::string FloatModifierTypes::Name(ModifierType type) {
    return engine::EnumName(type);
}

int IntModifierTypes::Apply(ModifierType type, int value, int operand) {
    switch (type) {
        case ModifierType::Add: return engine::WrapAdd(value, operand);
        case ModifierType::Multiply: return engine::WrapMul(value, operand);
        case ModifierType::Divide:
            // The one quotient that does not fit wraps, as the product does.
            if (operand == -1) return engine::WrapSub(0, value);
            // A zero divisor gives 0 without a warning, and the quotient drops its fraction: 7 / 2
            // is 3.
            return operand == 0 ? 0 : value / operand;
        default: return value;
    }
}

std::string IntModifierTypes::Name(ModifierType type) {
    return engine::EnumName(type);
}

std::string BoolModifierTypes::Name(ModifierType type) {
    return engine::EnumName(type);
}

namespace detail {

std::string TypeNameOf(const std::type_info& type) {
    return engine::TypeTable::Of(type).Name();
}

std::string ConstantText(float value) {
    return engine::ToString(value);
}
std::string ConstantText(int value) {
    return engine::ToString(value);
}
std::string ConstantText(bool value) {
    return value ? "True" : "False";
}
std::string ConstantText(const std::string& value) {
    return value;
}

std::string KeyName(const SOStatUnit& stat) {
    return stat.Name();
}

// `stats` must not be null here or in the two readers below; only values that name no stat can do
// without a container.
float ReadFloat(const Ref<AppliedStats>& stats, const SOStatUnit& stat) {
    return stats->GetFloat(stat);
}
int ReadInt(const Ref<AppliedStats>& stats, const SOStatUnit& stat) {
    return stats->GetInt(stat);
}
std::string ReadString(const Ref<AppliedStats>& stats, const SOStatUnit& stat) {
    return stats->GetString(stat);
}

} // namespace detail
} // namespace StatValue
