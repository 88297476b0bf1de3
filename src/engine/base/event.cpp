/*
 * Compares and checks delegates, and edits an event's listener list by copy-on-write: `Add` and
 * `Remove` both go through `Writable`, which first copies a list that a running call still holds,
 * so that call walks it undisturbed.
 */
#include "engine/base/event.h"

#include "engine/base/exception.h"

namespace engine {

bool DelegateBase::operator==(const DelegateBase& other) const {
    return m_Invoker == other.m_Invoker && m_Target == other.m_Target && m_Context == other.m_Context &&
           m_Function == other.m_Function;
}

void DelegateBase::RequireCallable() const {
    if (!m_Invoker) throw NullReferenceException("An empty delegate was called");
    if (IsExpired()) throw NullReferenceException("A delegate was called after its target was released");
}

void EventBase::Add(const DelegateBase& listener) {
    if (!listener) return;
    auto& listeners = Writable();
    // Expired listeners are swept out only when another joins; until then calls skip them.
    std::erase_if(listeners, [](const DelegateBase& other) { return other.IsExpired(); });
    listeners.push_back(listener);
}

void EventBase::Remove(const DelegateBase& listener) {
    if (!m_Listeners) return;
    auto& listeners = Writable();
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    // A reverse iterator's `base` is one past its element, so it steps on once more before
    // converting.
    if (found != listeners.rend()) listeners.erase(std::next(found).base());
}

std::vector<DelegateBase>& EventBase::Writable() {
    if (!m_Listeners) {
        m_Listeners = std::make_shared<std::vector<DelegateBase>>();
    } else if (m_Listeners.use_count() > 1) {
        m_Listeners = std::make_shared<std::vector<DelegateBase>>(*m_Listeners);
    }
    return *m_Listeners;
}

} // namespace engine
