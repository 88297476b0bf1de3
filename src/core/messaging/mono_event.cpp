/*
 * Stores owned subscriptions in slots, which are reused once their owner is dead or cleared.
 */
#include "core/messaging/mono_event.h"

void MonoEventBase::Deregister(const Weak<Object>& owner) {
    for (MonoAction& entry : m_Actions) {
        // Cleared, not erased: `Invoke` walks by index, and a shift would skip entries.
        if (entry.Owner && entry.Owner == owner) entry = {};
    }
}

void MonoEventBase::AddOwned(const engine::DelegateBase& action, const Weak<Object>& owner) {
    const auto free = std::ranges::find_if(m_Actions, [](const MonoAction& entry) { return !entry.Owner; });
    if (free == m_Actions.end()) {
        m_Actions.push_back({owner, action});
    } else {
        *free = {owner, action};
    }
}
