/*
 * Stores a class as its name in content and finds the type when it is first asked for.
 */
#include "core/util/assets/serialized_type.h"

#include "engine/base/json.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SerializedType) {
    type.JsonForm<Self>([](const Self& value) { return engine::Json(value.Name()); },
                        [](const engine::Json& json) { return json.IsNull() ? Self() : Self(json.AsString()); });
}

SerializedType::SerializedType(const engine::Type* type) : m_Type(type ? type->FullName() : ""), m_Value(type) {}

const engine::Type* SerializedType::Value() const {
    // Only a hit is cached: a name that is not found is searched for again on the next call.
    if (!m_Value && !m_Type.empty()) m_Value = engine::TypeTable::Find(m_Type);
    return m_Value;
}
