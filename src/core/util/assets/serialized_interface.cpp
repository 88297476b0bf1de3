/*
 * Reads a reference to a target from content and logs an error when the generic type is no
 * interface.
 */
#include "core/util/assets/serialized_interface.h"

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

using engine::Json;

QUOR_REGISTER(SerializedInterface) {
    QUOR_FIELDS(m_Target);
    // A bare value stands for the target: `"x"` reads as `{"m_Target": "x"}`, while an object
    // passes unchanged.
    type.Shorthand([](const Json& json) { return json.IsObject() ? json : Json::Object({{"m_Target", json}}); });
}

void SerializedInterface::CheckInterfaceType() const {
    if (GetInterfaceType().IsInterface()) return;
    engine::Log::Error(Concat("Type ", engine::TypeTable::Of(typeid(*this)).Name(),
                              " must have an interface type as its generic type. Has ", GetInterfaceType().Name()));
}
