/*
 * Registers the shared value assets and expands the short forms of a reference into the full
 * object.
 */
#include "data/values/so_value.h"

#include "engine/base/json.h"

using engine::Json;

QUOR_REGISTER(SOBase) {
    type.Abstract();
}

QUOR_REGISTER(SOBaseNonNull) {
    type.Abstract();
}

QUOR_REGISTER(SOIntValue) {}
QUOR_REGISTER(SOFloatValue) {}

Json SOValueRefBase::ExpandShorthand(const Json& json) {
    if (json.IsObject()) return json;
    // A bare 5 becomes an own value with no asset; anything else, such as a name, becomes the
    // reference.
    if (json.IsNumber()) return Json::Object({{"m_Reference", nullptr}, {"m_Value", json}});
    return Json::Object({{"m_Reference", json}});
}
