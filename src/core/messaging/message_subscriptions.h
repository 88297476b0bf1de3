#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/messaging/messaging.h"

/// Registers handlers and remembers them, for a listener with too many to list twice. The handlers keep their targets
/// until `Clear`.
class MessageSubscriptions {
public:
    template <class TMessage, class Handler>
    void Add(typename TMessage::Type kind, Handler handler, int32_t sortOrder = MessagingBase::DefaultSortOrder) {
        TMessage::RegisterAction(kind, handler, sortOrder);
        m_Deregister.push_back([kind, handler] { TMessage::DeregisterAction(kind, handler); });
    }

    void Clear() {
        for (const auto& deregister : std::exchange(m_Deregister, {})) deregister();
    }

private:
    std::vector<std::function<void()>> m_Deregister;
};
