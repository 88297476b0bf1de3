#pragma once

#include <vector>

#include "engine/base/event.h"

/// The part of `MonoEvent` that does not depend on its argument.
class MonoEventBase {
public:
    /// Ends every subscription of a live owner.
    void Deregister(const Weak<Object>& owner);

protected:
    struct MonoAction {
        Weak<Object> Owner;
        engine::DelegateBase Action;
    };

    void AddOwned(const engine::DelegateBase& action, const Weak<Object>& owner);

    std::vector<MonoAction> m_Actions;
};

/// An event whose subscriptions may end by themselves when their owner is destroyed.
template <class T>
class MonoEvent : public MonoEventBase {
public:
    using Action = Delegate<void(T)>;
    using MonoEventBase::Deregister;

    /// Without a live owner the subscription lasts until the callback is deregistered.
    void Register(const Action& action, const Weak<Object>& owner = nullptr) {
        if (owner) {
            AddOwned(action, owner);
        } else {
            m_Action += action;
        }
    }

    /// Ends a subscription that has no owner.
    void Deregister(const Action& action) { m_Action -= action; }

    /// Owned subscriptions appended during the call are reached by it.
    void Invoke(T argument) {
        m_Action(argument);
        for (size_t i = 0; i < m_Actions.size(); ++i) {
            const MonoAction entry = m_Actions[i];
            if (entry.Owner && entry.Action && !entry.Action.IsExpired()) entry.Action.CallUnchecked<void, T>(argument);
        }
    }

private:
    Event<T> m_Action;
};
