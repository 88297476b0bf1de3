/*
 * Resolves a designer's constant or stat key to a number, flag or text for one unit. A read enters
 * at `GetValue`, which asks `GetValueInternal` for the raw value: the bound key's stat through the
 * `detail` readers, or the constant when no key is bound. Float, int and bool values then pass
 * that result through their modifiers front to back, each step reading its own operand from the
 * same stats; texts and operands have no such list. The templates hold the shared logic, and the
 * macro at the end makes the concrete classes, once for core keys and once for unit keys.
 */
#pragma once

#include <string>
#include <vector>

#include "combat/stats/so_stat.h"
#include "engine/reflect/register.h"

class AppliedStats;

/// The numbers, flags and texts of designer content: each is a constant, or bound to a stat key and read from the
/// stats of the unit at hand, and may pass through an ordered list of modifiers. In content a plain value stands for
/// the constant alone.
///
/// The `Core` family takes only core-stat assets as keys, the `Unit` family any unit stat asset.
namespace StatValue {

// Sits outside the template so that one shorthand function serves every combination of value and
// key type.
struct ValueBase {
    static engine::Json ExpandShorthand(const engine::Json& json);
};

/// What the values share whatever their type: the texts for inspection, and reading a bound key.
namespace detail {
std::string TypeNameOf(const std::type_info& type);
// One overload for each value type used below. `Value::ToString` picks among them by `T` at
// compile time.
std::string ConstantText(float value);
std::string ConstantText(int value);
std::string ConstantText(bool value);
std::string ConstantText(const std::string& value);
std::string KeyName(const SOStatUnit& stat);
// The readers take a `SOStatUnit`, so a key type must be usable as one; core keys go through these
// same functions. None of them is given the value's constant, so they cannot fall back on it.
float ReadFloat(const Ref<AppliedStats>& stats, const SOStatUnit& stat);
int ReadInt(const Ref<AppliedStats>& stats, const SOStatUnit& stat);
std::string ReadString(const Ref<AppliedStats>& stats, const SOStatUnit& stat);
} // namespace detail

/// A constant, or a key and the constant to use while none is set.
template <class T, class TKey>
class Value : public ValueBase {
public:
    // The shorthand, the key and the constant are declared on this base. The derived templates
    // name their base through `TypeOf` and list only the fields that they add themselves.
    QUOR_TEMPLATE_TYPE(Value) {
        type.Shorthand(&ExpandShorthand);
        QUOR_FIELDS(m_Stat, m_DefaultValue);
    }

    Value() = default;
    // Explicit, so that a bare number or text does not turn into a value unnoticed where a value
    // is expected.
    explicit Value(T defaultValue) : m_DefaultValue(std::move(defaultValue)) {}
    virtual ~Value() = default;

    /// The class's name and, in brackets, the key's name or the constant.
    virtual std::string ToString() const {
        // `typeid(*this)` gives the most derived class, so a family's own class is named here and
        // not this template. Only one source is shown, the key if there is one, and modifiers do
        // not appear in the text.
        return detail::TypeNameOf(typeid(*this)) + "(" +
               (m_Stat ? detail::KeyName(*m_Stat) : detail::ConstantText(m_DefaultValue)) + ")";
    }
    /// Before modifiers. A bound value needs the stats.
    virtual T GetValueInternal(const Ref<AppliedStats>& stats) const = 0;
    // The plain read, for operands and texts. `ValueWithMods` overrides it to add the modifiers,
    // so callers should ask this method and not `GetValueInternal` when they want the final
    // result.
    virtual T GetValue(const Ref<AppliedStats>& stats) const { return GetValueInternal(stats); }

    const Ref<TKey>& Stat() const { return m_Stat; }
    // Tells only whether a key is bound, not whether a given unit has that stat.
    bool Assigned() const { return !m_Stat.IsEmpty(); }
    // Leaves the constant in place: a bound key hides it, and setting an empty reference brings it
    // back into use.
    void SetStat(const Ref<TKey>& stat) { m_Stat = stat; }
    const T& DefaultValue() const { return m_DefaultValue; }
    void SetDefaultValue(T value) { m_DefaultValue = std::move(value); }

protected:
    // Decides the source of each read. While it is set, the constant is not consulted.
    Ref<TKey> m_Stat;
    // The braces matter for the default constructor: without them a number or flag would start out
    // indeterminate. With them an untouched value reads 0, false or an empty text.
    T m_DefaultValue{};
};

/// A value whose result passes through its modifiers in order. Nothing is kept between reads.
template <class T, class TKey, class TNoMods, class TMod>
class ValueWithMods : public Value<T, TKey> {
public:
    QUOR_TEMPLATE_TYPE(ValueWithMods) {
        TypeOf<Value<T, TKey>>();
        QUOR_FIELDS(m_Modifiers);
    }

    using Value<T, TKey>::Value;

    // A fold over the list: each step receives the result of the one before, so order changes the
    // outcome. From a constant of 10, a step that adds 5 and then one that doubles give 30; the
    // other way round they give 25. An empty list returns the raw value.
    T GetValue(const Ref<AppliedStats>& stats) const override {
        // `this->` is required, because the base depends on template parameters and the compiler
        // does not look up unqualified names there.
        T value = this->GetValueInternal(stats);
        for (size_t i = 0; i < m_Modifiers.size(); ++i) value = m_Modifiers[i].Apply(value, stats);
        return value;
    }
    // Appends, so the new step works on the result of all those already in the list.
    void AddMod(TMod modifier) { m_Modifiers.push_back(std::move(modifier)); }
    // Gives the live list: an edit shows in the next `GetValue`. References to elements may dangle
    // after `AddMod`, which can reallocate the vector.
    std::vector<TMod>& GetMods() { return m_Modifiers; }
    const std::vector<TMod>& GetMods() const { return m_Modifiers; }

private:
    // Held by value as the exact modifier type, so a copied value has its own list and can be
    // changed apart from the original.
    std::vector<TMod> m_Modifiers;
};

// Empty, and shared by the modifiers of floats, ints and flags in both families.
struct ValueModifierBase {};

/// One step of arithmetic, with an operand that is a value without modifiers.
template <class T, class TKey, class TNoMods>
class ValueModifier : public ValueModifierBase {
public:
    // Declares the operand only. The kind of step belongs to the derived templates, since each
    // value type has its own enumeration.
    QUOR_TEMPLATE_TYPE(ValueModifier) { QUOR_FIELDS(m_ModValue); }

    ValueModifier() = default;
    explicit ValueModifier(TNoMods modValue) : m_ModValue(std::move(modValue)) {}
    virtual ~ValueModifier() = default;

    /// "Class(Type, operand)".
    virtual std::string ToString() const {
        return detail::TypeNameOf(typeid(*this)) + "(" + ModTypeToString() + ", " + m_ModValue.ToString() + ")";
    }
    // Takes the running value and returns the next one. The stats are passed along because the
    // operand may itself be bound to a key, and then it follows the unit just as the value does.
    virtual T Apply(T value, const Ref<AppliedStats>& stats) const = 0;
    // Used for the text alone; the arithmetic goes by the enumeration and not by this name.
    virtual std::string ModTypeToString() const = 0;

    const TNoMods& ModValue() const { return m_ModValue; }

protected:
    // Being a type without modifiers, the operand ends the nesting: a value holds steps, a step
    // holds a plain operand, and it goes no deeper.
    TNoMods m_ModValue;
};

/// The kinds of float step; the enumeration lives apart from the templates so that it is one type for both families.
struct FloatModifierTypes {
    // The explicit numbers keep each kind's value fixed when kinds are added or the lines are
    // reordered. They say nothing of precedence, since steps run in the order of their list.
    enum class ModifierType {
        None = 0,
        Add = 1,
        PercentDelta = 2,
        Divide = 3,
        PercentNormalized = 4,
        PercentDeltaDivide = 5,
        Multiply = 6,
        Subtract = 7
    };
    /// Divisors within `Core::Util::EPSILON` of 0 give 0, with a warning.
    static float Apply(ModifierType type, float value, float operand);
    static std::string Name(ModifierType type);
};

struct IntModifierTypes {
    // Numbered apart from the float kinds, so a number does not carry over between the two: 2 is
    // `Multiply` here and `PercentDelta` there.
    enum class ModifierType { None = 0, Add = 1, Multiply = 2, Divide = 3 };
    /// Wraps; a division truncates toward zero, and by 0 gives 0.
    static int Apply(ModifierType type, int value, int operand);
    static std::string Name(ModifierType type);
};

struct BoolModifierTypes {
    enum class ModifierType { None = 0 };
    static std::string Name(ModifierType type);
};

template <class TKey>
class FloatValueNoModsBase : public Value<float, TKey> {
public:
    QUOR_TEMPLATE_TYPE(FloatValueNoModsBase) { TypeOf<Value<float, TKey>>(); }
    using Value<float, TKey>::Value;
    float GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // The stats are touched only when a key is bound, so a constant can be read without them.
        return this->m_Stat ? detail::ReadFloat(stats, *this->m_Stat) : this->m_DefaultValue;
    }
};

template <class TKey, class TNoMods, class TMod>
class FloatValueBase : public ValueWithMods<float, TKey, TNoMods, TMod> {
public:
    QUOR_TEMPLATE_TYPE(FloatValueBase) { TypeOf<ValueWithMods<float, TKey, TNoMods, TMod>>(); }
    using ValueWithMods<float, TKey, TNoMods, TMod>::ValueWithMods;
    float GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // The same choice as in `FloatValueNoModsBase`, repeated because the two templates have
        // different bases. A change to one read must be made in the other too.
        return this->m_Stat ? detail::ReadFloat(stats, *this->m_Stat) : this->m_DefaultValue;
    }
};

template <class TKey, class TNoMods>
class FloatValueModifier : public ValueModifier<float, TKey, TNoMods>, public FloatModifierTypes {
public:
    // Adds the kind to the operand that the base declares.
    QUOR_TEMPLATE_TYPE(FloatValueModifier) {
        TypeOf<ValueModifier<float, TKey, TNoMods>>();
        QUOR_FIELDS(m_Type);
    }
    FloatValueModifier() = default;
    FloatValueModifier(ModifierType type, TNoMods modValue)
        : ValueModifier<float, TKey, TNoMods>(std::move(modValue)), m_Type(type) {}
    // Wraps the constant in an unbound operand, so that fixed and bound operands take the same
    // path in `Apply`.
    FloatValueModifier(ModifierType type, float constant) : FloatValueModifier(type, TNoMods(constant)) {}

    float Apply(float value, const Ref<AppliedStats>& stats) const override {
        // The qualification is needed: this class's own `Apply` hides the static one, and an
        // unqualified call with three arguments would not compile. The operand is read anew at
        // each call, so a change in the unit's stats shows at once.
        return FloatModifierTypes::Apply(m_Type, value, this->m_ModValue.GetValue(stats));
    }
    // `Name` and `ModifierType` need no `this->`, as `FloatModifierTypes` does not depend on the
    // template parameters.
    std::string ModTypeToString() const override { return Name(m_Type); }
    ModifierType Type() const { return m_Type; }

private:
    ModifierType m_Type = ModifierType::None;
};

template <class TKey>
class IntValueNoModsBase : public Value<int, TKey> {
public:
    QUOR_TEMPLATE_TYPE(IntValueNoModsBase) { TypeOf<Value<int, TKey>>(); }
    using Value<int, TKey>::Value;
    int GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // Bound ints have a reader of their own, so any conversion from the stored stat happens in
        // there and not here.
        return this->m_Stat ? detail::ReadInt(stats, *this->m_Stat) : this->m_DefaultValue;
    }
};

template <class TKey, class TNoMods, class TMod>
class IntValueBase : public ValueWithMods<int, TKey, TNoMods, TMod> {
public:
    QUOR_TEMPLATE_TYPE(IntValueBase) { TypeOf<ValueWithMods<int, TKey, TNoMods, TMod>>(); }
    using ValueWithMods<int, TKey, TNoMods, TMod>::ValueWithMods;
    int GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // Must stay in step with `IntValueNoModsBase`, or a value and an operand bound to the same
        // key would read differently.
        return this->m_Stat ? detail::ReadInt(stats, *this->m_Stat) : this->m_DefaultValue;
    }
};

template <class TKey, class TNoMods>
class IntValueModifier : public ValueModifier<int, TKey, TNoMods>, public IntModifierTypes {
public:
    QUOR_TEMPLATE_TYPE(IntValueModifier) {
        TypeOf<ValueModifier<int, TKey, TNoMods>>();
        QUOR_FIELDS(m_Type);
    }
    IntValueModifier() = default;
    IntValueModifier(ModifierType type, TNoMods modValue)
        : ValueModifier<int, TKey, TNoMods>(std::move(modValue)), m_Type(type) {}
    IntValueModifier(ModifierType type, int constant) : IntValueModifier(type, TNoMods(constant)) {}

    int Apply(int value, const Ref<AppliedStats>& stats) const override {
        // Value and operand are both whole numbers, so a factor of 1.5 takes two steps:
        // multiplying by 3 and then dividing by 2 turns 7 into 21 and then 10. Dividing first
        // would give 3 and then 9.
        return IntModifierTypes::Apply(m_Type, value, this->m_ModValue.GetValue(stats));
    }
    std::string ModTypeToString() const override { return Name(m_Type); }
    ModifierType Type() const { return m_Type; }

private:
    ModifierType m_Type = ModifierType::None;
};

template <class TKey>
class BoolValueNoModsBase : public Value<bool, TKey> {
public:
    QUOR_TEMPLATE_TYPE(BoolValueNoModsBase) { TypeOf<Value<bool, TKey>>(); }
    using Value<bool, TKey>::Value;
    bool GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // Flags have no reader of their own: the stat is read as an int, and only a positive
        // number counts as true. So 1 and 3 give true, while 0 and -2 give false.
        return this->m_Stat ? detail::ReadInt(stats, *this->m_Stat) > 0 : this->m_DefaultValue;
    }
};

template <class TKey, class TNoMods, class TMod>
class BoolValueBase : public ValueWithMods<bool, TKey, TNoMods, TMod> {
public:
    QUOR_TEMPLATE_TYPE(BoolValueBase) { TypeOf<ValueWithMods<bool, TKey, TNoMods, TMod>>(); }
    using ValueWithMods<bool, TKey, TNoMods, TMod>::ValueWithMods;
    bool GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // The same test for a positive number as in `BoolValueNoModsBase`.
        return this->m_Stat ? detail::ReadInt(stats, *this->m_Stat) > 0 : this->m_DefaultValue;
    }
};

/// Reads its operand and leaves the value as it is: `None` is its only kind.
template <class TKey, class TNoMods>
class BoolValueModifier : public ValueModifier<bool, TKey, TNoMods>, public BoolModifierTypes {
public:
    QUOR_TEMPLATE_TYPE(BoolValueModifier) {
        TypeOf<ValueModifier<bool, TKey, TNoMods>>();
        QUOR_FIELDS(m_Type);
    }
    BoolValueModifier() = default;
    // The constructor from a plain constant is in the family's `BoolMod`, where the float and int
    // modifiers have theirs in the template.
    BoolValueModifier(ModifierType type, TNoMods modValue)
        : ValueModifier<bool, TKey, TNoMods>(std::move(modValue)), m_Type(type) {}

    bool Apply(bool value, const Ref<AppliedStats>& stats) const override {
        // The result is dropped on purpose of the signature only: the incoming flag is returned
        // whatever the operand says.
        this->m_ModValue.GetValue(stats);
        return value;
    }
    std::string ModTypeToString() const override { return Name(m_Type); }

private:
    ModifierType m_Type = ModifierType::None;
};

/// Texts have no modifiers.
template <class TKey>
class StringValueBase : public Value<std::string, TKey> {
public:
    QUOR_TEMPLATE_TYPE(StringValueBase) { TypeOf<Value<std::string, TKey>>(); }
    using Value<std::string, TKey>::Value;
    std::string GetValueInternal(const Ref<AppliedStats>& stats) const override {
        // As this class derives from `Value` directly, `GetValue` returns this text unchanged.
        return this->m_Stat ? detail::ReadString(stats, *this->m_Stat) : this->m_DefaultValue;
    }
};

// The two families. Each class is declared here so that its name is its own in content and in `ToString`.
#define QUOR_STAT_VALUE_FAMILY(Family, KeyType)                                                      \
    namespace Family {                                                                               \
    class FloatNoMods final : public FloatValueNoModsBase<KeyType> {                                 \
    public:                                                                                          \
        FloatNoMods() = default;                                                                     \
        explicit FloatNoMods(float defaultValue) : FloatValueNoModsBase(defaultValue) {}             \
    };                                                                                               \
    class FloatMod final : public FloatValueModifier<KeyType, FloatNoMods> {                         \
    public:                                                                                          \
        using FloatValueModifier::FloatValueModifier;                                                \
    };                                                                                               \
    class Float final : public FloatValueBase<KeyType, FloatNoMods, FloatMod> {                      \
    public:                                                                                          \
        Float() = default;                                                                           \
        explicit Float(float defaultValue) : FloatValueBase(defaultValue) {}                         \
    };                                                                                               \
    class IntNoMods final : public IntValueNoModsBase<KeyType> {                                     \
    public:                                                                                          \
        IntNoMods() = default;                                                                       \
        explicit IntNoMods(int defaultValue) : IntValueNoModsBase(defaultValue) {}                   \
    };                                                                                               \
    class IntMod final : public IntValueModifier<KeyType, IntNoMods> {                               \
    public:                                                                                          \
        using IntValueModifier::IntValueModifier;                                                    \
    };                                                                                               \
    class Int final : public IntValueBase<KeyType, IntNoMods, IntMod> {                              \
    public:                                                                                          \
        Int() = default;                                                                             \
        explicit Int(int defaultValue) : IntValueBase(defaultValue) {}                               \
    };                                                                                               \
    class BoolNoMods final : public BoolValueNoModsBase<KeyType> {                                   \
    public:                                                                                          \
        BoolNoMods() = default;                                                                      \
        explicit BoolNoMods(bool defaultValue) : BoolValueNoModsBase(defaultValue) {}                \
    };                                                                                               \
    class BoolMod final : public BoolValueModifier<KeyType, BoolNoMods> {                            \
    public:                                                                                          \
        using BoolValueModifier::BoolValueModifier;                                                  \
        BoolMod(ModifierType type, bool constant) : BoolValueModifier(type, BoolNoMods(constant)) {} \
    };                                                                                               \
    class Bool final : public BoolValueBase<KeyType, BoolNoMods, BoolMod> {                          \
    public:                                                                                          \
        Bool() = default;                                                                            \
        explicit Bool(bool defaultValue) : BoolValueBase(defaultValue) {}                            \
    };                                                                                               \
    class String final : public StringValueBase<KeyType> {                                           \
    public:                                                                                          \
        String() = default;                                                                          \
        explicit String(std::string defaultValue) : StringValueBase(std::move(defaultValue)) {}      \
    };                                                                                               \
    }

// Expanded inside `StatValue`, which gives `StatValue::Core::Float`, `StatValue::Unit::Float` and
// so on: unrelated types that do not convert into each other. The order within the macro matters:
// the operand class comes first because the modifier holds one as a member, then the modifier,
// which the value class keeps in its vector.
QUOR_STAT_VALUE_FAMILY(Core, SOStatCore)
QUOR_STAT_VALUE_FAMILY(Unit, SOStatUnit)
#undef QUOR_STAT_VALUE_FAMILY

} // namespace StatValue
