/*
 * Holds named values that override an asset's constants and finds which one answers for a given
 * constant. A lookup scans the constants it has met before, by address and serial, and goes to the
 * name dictionary only when that fails. Answers are remembered as positions in the value list, so
 * whatever reorders the list must also drop them.
 */
#include "combat/stats/so_definable_values.h"

#include <atomic>

#include "engine/base/containers.h"
#include "engine/base/numeric.h"
#include "engine/reflect/marks.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"

using engine::BoxedValue;

QUOR_ENUM(SODefinableValue::ValueType, Float, Int, Bool, String, SceneObject, Vector2, DataAsset);

QUOR_REGISTER(SODefinableValue) {
    QUOR_FIELDS(m_Name, m_ValueType, m_String, m_Int, m_Float, m_Object, m_Vector2);
}

QUOR_REGISTER(SODefinableValues) {
    QUOR_FIELDS(m_Values);
    type.Mark(engine::AfterFill{[](void* values) { static_cast<const SODefinableValues*>(values)->Initialize(); }});
}

// The number is kept in both forms, rounded for the integer: 2.6 is also stored as 3.
SODefinableValue::SODefinableValue(std::string name, float value)
    : m_Name(std::move(name)), m_Int(engine::RoundToInt(value)), m_Float(value) {}

SODefinableValue::SODefinableValue(std::string name, int value)
    : m_Name(std::move(name)), m_ValueType(ValueType::Int), m_Int(value), m_Float(static_cast<float>(value)) {}

SODefinableValue::SODefinableValue(std::string name, bool value)
    : m_Name(std::move(name)), m_ValueType(ValueType::Bool), m_Int(value ? 1 : 0) {}

SODefinableValue::SODefinableValue(std::string name, std::string value)
    : m_Name(std::move(name)), m_ValueType(ValueType::String), m_String(std::move(value)) {}

SODefinableValue::SODefinableValue(std::string name, Vector2 value)
    : m_Name(std::move(name)), m_ValueType(ValueType::Vector2), m_Vector2(value) {}

uint64_t SODefinableValue::SerialNumber::Next() noexcept {
    static std::atomic<uint64_t> serials{0};
    // The first serial is 1, so 0 is never given out until the counter wraps. Relaxed order is
    // enough, because only uniqueness matters.
    return serials.fetch_add(1, std::memory_order_relaxed) + 1;
}

Ref<engine::SceneObject> SODefinableValue::SceneObjectValue() const {
    return Cast<engine::SceneObject>(m_Object);
}

Ref<engine::DataAsset> SODefinableValue::DataAssetValue() const {
    return Cast<engine::DataAsset>(m_Object);
}

// The type asked for picks the field, whatever the value's own type is. Types other than these
// three are matched as enums, with the string as the member's name; no match gives an empty box.
BoxedValue SODefinableValue::ObjectForType(const engine::Type& type) const {
    if (type == TypeOf<int>()) return BoxedValue::Of(m_Int);
    if (type == TypeOf<float>()) return BoxedValue::Of(m_Float);
    if (type == TypeOf<std::string>()) return BoxedValue::Of(m_String);
    const auto named = std::ranges::find(type.Enumerators(), m_String, &engine::Enumerator::Name);
    if (named == type.Enumerators().end()) return {};
    BoxedValue member(type);
    member.TrySetInteger(named->Number);
    return member;
}

void SODefinableValues::Initialize() const {
    // A copy keeps the positions, and the answers but not their room.
    const size_t room = m_Values.size() + FAR_KNOWN_SPARE;
    // This comes before the early return so that a copy that already has its dictionary still gets
    // its room.
    if (m_FarKnown.capacity() < room) m_FarKnown.reserve(room);
    if (m_Dict) return;
    m_Dict.emplace();
    for (size_t position = 0; position < m_Values.size(); ++position)
        m_Dict->emplace(m_Values[position].Name(), position);
}

const SODefinableValue& SODefinableValues::Resolve(Constant constant) const {
    const size_t count = KnownCount();
    for (size_t i = 0; i < count; ++i) {
        const KnownConstant& known = KnownAt(i);
        if (known.Constant != &constant) continue;
        // A different serial means that the constant at this address is not the one remembered, so
        // its entry is resolved again and overwritten in place.
        if (known.Serial != constant.Serial()) return ResolveByName(constant, i);
        // A missing override is remembered too. The constant itself is then returned by reference
        // and must outlive the result.
        return known.Position == NO_OVERRIDE ? constant : m_Values[known.Position];
    }
    return ResolveByName(constant, count);
}

// `known` is the entry to overwrite, or the current count to append a new one.
const SODefinableValue& SODefinableValues::ResolveByName(Constant constant, size_t known) const {
    Initialize();
    const size_t* position = FindValue(*m_Dict, constant.Name());
    const KnownConstant entry{&constant, constant.Serial(), position ? *position : NO_OVERRIDE};
    if (known < KnownCount()) {
        (known < NEAR_KNOWN ? m_NearKnown[known] : m_FarKnown[known - NEAR_KNOWN]) = entry;
    } else if (m_NearCount < NEAR_KNOWN) {
        m_NearKnown[m_NearCount++] = entry;
    } else if (m_FarKnown.size() < m_FarKnown.capacity()) {
        m_FarKnown.push_back(entry);
    }
    return position ? m_Values.at(*position) : constant;
}

void SODefinableValues::EditorSetDefaults(const std::vector<SODefinableValue>& defaults) {
    for (const SODefinableValue& value : defaults) {
        if (!ContainsItem(m_Values, value)) m_Values.push_back(value);
    }
    std::erase_if(m_Values, [&](const SODefinableValue& value) { return !ContainsItem(defaults, value); });
    // Positions may have shifted, and `Initialize` keeps a dictionary that exists, so both it and
    // the remembered answers must go first.
    m_Dict.reset();
    m_NearCount = 0;
    m_FarKnown.clear();
    Initialize();
}

SODefinableFloat::SODefinableFloat(const SODefinableValues& values, SODefinableValues::Constant constant) {
    const SODefinableValue& value = values.Resolve(constant);
    if (value.FloatIsConstant()) {
        m_Number = value.FloatValue(nullptr);
    } else {
        // This points into the value list or at the constant itself, so both must stay in place
        // while this object is used.
        m_Value = &value;
    }
}
