#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "combat/stats/stat_value.h"
#include "engine/base/math.h"
#include "engine/reflect/value.h"

namespace engine {
class DataAsset;
class SceneObject;
} // namespace engine

/// A named constant that behaviour code declares with a default, and that each asset using the code may override.
class SODefinableValue {
    QUOR_TYPE(SODefinableValue);

public:
    enum class ValueType { Float = 0, Int = 1, Bool = 2, String = 3, SceneObject = 4, Vector2 = 5, DataAsset = 6 };

    SODefinableValue() = default;
    SODefinableValue(std::string name, ValueType type) : m_Name(std::move(name)), m_ValueType(type) {}
    SODefinableValue(std::string name, float value);
    SODefinableValue(std::string name, int value);
    SODefinableValue(std::string name, bool value);
    SODefinableValue(std::string name, std::string value);
    SODefinableValue(std::string name, const char* value) : SODefinableValue(std::move(name), std::string(value)) {}
    SODefinableValue(std::string name, Vector2 value);

    const std::string& Name() const { return m_Name; }
    /// Tells this constant from any other made at the same address before or after it, for the whole process: a
    /// copy, or a value assigned over it, takes a new one.
    uint64_t Serial() const { return m_Serial.Value; }
    ValueType Type() const { return m_ValueType; }
    int IntValue(const Ref<AppliedStats>& stats) const { return m_Int.GetValue(stats); }
    float FloatValue(const Ref<AppliedStats>& stats) const { return m_Float.GetValue(stats); }
    /// `FloatValue` gives the same number whatever the stats: it names no stat and has no modifiers.
    bool FloatIsConstant() const { return !m_Float.Assigned() && m_Float.GetMods().empty(); }
    /// `IntValue`, and so `BoolValue`, gives the same number whatever the stats.
    bool IntIsConstant() const { return !m_Int.Assigned() && m_Int.GetMods().empty(); }
    bool BoolValue(const Ref<AppliedStats>& stats) const { return IntValue(stats) > 0; }
    const std::string& StringValue() const { return m_String; }
    Vector2 GetVector2() const { return m_Vector2; }
    const Ref<Object>& ObjectValue() const { return m_Object; }
    /// These are empty when the object is of another kind.
    Ref<engine::SceneObject> SceneObjectValue() const;
    Ref<engine::DataAsset> DataAssetValue() const;
    /// For `int` and `float` the stat value, for `std::string` the text, for an enumeration the member that the text
    /// names; otherwise nothing.
    engine::BoxedValue ObjectForType(const engine::Type& type) const;

    /// By type and name alone.
    bool operator==(const SODefinableValue& other) const {
        return m_ValueType == other.m_ValueType && m_Name == other.m_Name;
    }

private:
    std::string m_Name;
    ValueType m_ValueType = ValueType::Float;
    std::string m_String;
    StatValue::Unit::Int m_Int;
    StatValue::Unit::Float m_Float;
    Ref<Object> m_Object;
    Vector2 m_Vector2{0, 0};
    struct SerialNumber {
        SerialNumber() = default;
        SerialNumber(const SerialNumber&) noexcept {}
        SerialNumber& operator=(const SerialNumber&) noexcept {
            Value = Next();
            return *this;
        }
        static uint64_t Next() noexcept;
        uint64_t Value = Next();
    };
    SerialNumber m_Serial;
};

/// The overrides that one asset stores. Each getter takes the declared constant, and reads the override of that name,
/// whatever its type, or else the constant itself.
class SODefinableValues {
    QUOR_TYPE(SODefinableValues);

public:
    using Constant = const SODefinableValue&;

    SODefinableValues() = default;
    explicit SODefinableValues(std::vector<SODefinableValue> values) : m_Values(std::move(values)) { Initialize(); }

    /// Makes what the reads need: the positions by name, and room for the answers that they keep. The reader and the
    /// cloner call it once they have filled the set, so that no read in a fight allocates; a set left without it
    /// makes them at its first read.
    void Initialize() const;
    const std::vector<SODefinableValue>& Values() const { return m_Values; }

    int GetInt(Constant constant, const Ref<AppliedStats>& stats) const { return Resolve(constant).IntValue(stats); }
    float GetFloat(Constant constant, const Ref<AppliedStats>& stats) const {
        return Resolve(constant).FloatValue(stats);
    }
    bool GetBool(Constant constant, const Ref<AppliedStats>& stats) const { return Resolve(constant).BoolValue(stats); }
    /// The same, where `stats()` gives the stats: it is called only where a stat may change the answer, so that a
    /// shot's hit reads nothing of its stats for a switch that its template sets.
    template <class StatsOf>
        requires std::is_invocable_v<StatsOf>
    bool GetBool(Constant constant, StatsOf&& stats) const {
        const SODefinableValue& value = Resolve(constant);
        return value.IntIsConstant() ? value.BoolValue(nullptr) : value.BoolValue(stats());
    }
    /// Whether `GetFloat` of the constant reads the same number whatever the stats, so that a reader may keep it.
    bool FloatIsConstant(Constant constant) const { return Resolve(constant).FloatIsConstant(); }
    std::string GetString(Constant constant) const { return Resolve(constant).StringValue(); }
    Vector2 GetVector2(Constant constant) const { return Resolve(constant).GetVector2(); }
    Ref<engine::SceneObject> GetSceneObject(Constant constant) const { return Resolve(constant).SceneObjectValue(); }
    Ref<engine::DataAsset> GetDataAsset(Constant constant) const { return Resolve(constant).DataAssetValue(); }

    /// Adds the constants that the set lacks and drops those that the code no longer declares.
    void EditorSetDefaults(const std::vector<SODefinableValue>& defaults);

private:
    friend class SODefinableFloat;
    /// The override of the constant's name, or the constant. The code declares its constants once, so the answer
    /// for each is found by name at its first read and kept by its address and serial: a shot reads the same few
    /// constants every frame. A constant made for one read that takes the address of another has another serial,
    /// and is found by name. A constant is not renamed in place once it has been read.
    const SODefinableValue& Resolve(Constant constant) const;
    const SODefinableValue& ResolveByName(Constant constant, size_t known) const;

    static constexpr size_t NO_OVERRIDE = static_cast<size_t>(-1);
    struct KnownConstant {
        const SODefinableValue* Constant;
        uint64_t Serial;
        size_t Position;
    };

    /// Room for the answers after the near ones beside one for each override: a reader's constants that the set
    /// does not override.
    static constexpr size_t FAR_KNOWN_SPARE = 12;
    /// The constants read so far, with their override's position or `NO_OVERRIDE`: the first few inside the set, so
    /// that a shot's reads each frame go to memory it has at hand, the rest after them, as many as `Initialize` made
    /// room for; a constant beyond those is found by name at each read.
    static constexpr size_t NEAR_KNOWN = 4;
    const KnownConstant& KnownAt(size_t index) const {
        return index < NEAR_KNOWN ? m_NearKnown[index] : m_FarKnown[index - NEAR_KNOWN];
    }
    size_t KnownCount() const { return m_NearCount + m_FarKnown.size(); }

    // What a read goes through lies together at the front (a shot's set is read in few places, and each read is
    // seldom at hand): the overrides, then the known answers; the names' table, used at first reads, comes last.
    std::vector<SODefinableValue> m_Values;
    mutable size_t m_NearCount = 0;
    mutable std::array<KnownConstant, NEAR_KNOWN> m_NearKnown{};
    mutable std::vector<KnownConstant> m_FarKnown;
    /// Positions in `m_Values` by name, made at the first read.
    mutable std::optional<std::unordered_map<std::string, size_t>> m_Dict;
};

/// One float constant of a set, looked up once: a reader that wants it at every step keeps this, made when it starts,
/// instead of asking the set each time. Where no stat changes the number it keeps the number; otherwise it keeps the
/// override and reads it with the stats of the moment. It answers for the set as long as the set is not edited.
class SODefinableFloat {
public:
    SODefinableFloat() = default;
    SODefinableFloat(const SODefinableValues& values, SODefinableValues::Constant constant);

    bool IsConstant() const { return m_Value == nullptr; }
    /// `stats()` gives the stats to read with; it is called only where a stat may change the number.
    template <class StatsOf>
    float Get(StatsOf&& stats) const {
        return m_Value ? m_Value->FloatValue(stats()) : m_Number;
    }

private:
    const SODefinableValue* m_Value = nullptr;
    float m_Number = 0;
};
