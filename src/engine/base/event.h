#pragma once

#include <memory>
#include <vector>

#include "engine/base/delegate.h"

namespace engine {

/// The list behind every `Event`. It is copied when it changes during a call, so a call allocates nothing.
class EventBase {
public:
    /// True when it has listeners.
    explicit operator bool() const { return Count() != 0; }
    size_t Count() const { return m_Listeners ? m_Listeners->size() : 0; }
    void Clear() { m_Listeners.reset(); }

protected:
    void Add(const DelegateBase& listener);
    void Remove(const DelegateBase& listener);

    std::shared_ptr<std::vector<DelegateBase>> m_Listeners;

private:
    std::vector<DelegateBase>& Writable();
};

/// Listeners, called in the order they joined. A call reaches exactly those who were listening when it began, but
/// for those whose target has been released. An exception ends the call.
template <class... Args>
class Event : public EventBase {
public:
    using Listener = Delegate<void(Args...)>;

    void operator+=(const Listener& listener) { Add(listener); }
    /// Removes the last equal listener, if there is one.
    void operator-=(const Listener& listener) { Remove(listener); }

    void operator()(Args... args) const {
        if (!m_Listeners) return;
        const auto listeners = m_Listeners;
        for (const DelegateBase& listener : *listeners) {
            if (!listener.IsExpired()) listener.CallUnchecked<void, Args...>(args...);
        }
    }
};

} // namespace engine

using engine::Event;
