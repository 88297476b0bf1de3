#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/scene/engine_object.h"

namespace engine {

/// A call that content asks for: a method that the target's class registers with `QUOR_METHOD`.
struct AuthoredCall {
    Ref<EngineObject> Target;
    std::string MethodName;
    /// For a method with one parameter: a text, number, flag or enumerator, written as text.
    std::string Argument;

    /// Does nothing when the target is gone, and logs an error when it has no such method.
    void Invoke() const;
};

/// An event that can be a field. It is written as its list of calls, which run before the listeners added by code.
class AuthoredEvent {
    QUOR_TYPE(AuthoredEvent);

public:
    void operator+=(const Delegate<void()>& listener) { m_Listeners += listener; }
    void operator-=(const Delegate<void()>& listener) { m_Listeners -= listener; }
    void operator()() const;
    /// Neither calls nor listeners: running it does nothing.
    bool IsEmpty() const { return m_Calls.empty() && !m_Listeners; }

private:
    std::vector<AuthoredCall> m_Calls;
    Event<> m_Listeners;
};

} // namespace engine
