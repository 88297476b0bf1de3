/*
 * Runs the calls that content attaches to an event, finding each method by name among those that
 * the target's class registers, and then the listeners added by code.
 */
#include "engine/scene/authored_event.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

using engine::Json;

QUOR_REGISTER(engine::AuthoredCall) {
    QUOR_FIELD(Target);
    QUOR_FIELD(MethodName).Key("Method");
    QUOR_FIELD(Argument);
}

QUOR_REGISTER(engine::AuthoredEvent) {
    // A bare array stands for the whole event: `[a, b]` is read as `{"m_Calls": [a, b]}`.
    type.Shorthand([](const Json& json) { return json.IsArray() ? Json::Object({{"m_Calls", json}}) : json; });
    QUOR_FIELDS(m_Calls);
}

namespace engine {

void AuthoredCall::Invoke() const {
    if (!Target) return;
    for (const Method* method : Target->GetType().Methods()) {
        // Overloads with two or more parameters are passed over; the first remaining match in
        // registration order wins.
        if (method->Name() != MethodName || method->Parameters().size() > 1) continue;
        if (method->Parameters().empty()) return method->Invoke(Value::Of(*Target));

        const BoxedValue box(*method->Parameters().front());
        const Value& argument = box;
        // Coercion lets the text "3" fill a numeric parameter.
        ReadJson(Json(Argument), argument, {.Coerce = true});
        return method->Invoke(Value::Of(*Target), {&argument, 1});
    }
    Log::Error(Target->TypeName() + " of " + Target->Name() + " has no method " + MethodName + " for an event to call");
}

void AuthoredEvent::operator()() const {
    for (const AuthoredCall& call : m_Calls) call.Invoke();
    m_Listeners();
}

} // namespace engine
