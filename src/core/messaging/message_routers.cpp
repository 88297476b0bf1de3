#include "core/messaging/message_routers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/logging/debug_util.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/type.h"

/// The handlers of one kind. Their list is copied when it changes during a route, so a route needs no copy.
class MessageRouters::Router {
public:
    explicit Router(const MessageRecordType& type) : m_Type(type) {}

    const engine::Type& GetDataType() const { return engine::TypeTable::Of(m_Type.Class); }

    void RegisterAction(const MessageRecordType& type, const engine::DelegateBase& action, int32_t sortOrder) {
        if (!ContainsItem(m_OrdersByAge, sortOrder)) m_OrdersByAge.push_back(sortOrder);
        if (!action || type.Class != m_Type.Class || IndexOf(action, sortOrder) >= 0) return;

        Handlers& handlers = Writable();
        std::erase_if(handlers, [](const MessageHandler& handler) { return handler.Action.IsExpired(); });
        handlers.insert(std::ranges::upper_bound(handlers, sortOrder, {}, &MessageHandler::SortOrder),
                        {action, sortOrder});
    }

    /// A handler that is registered under several sort orders loses the one that this router met first.
    void DeregisterAction(const engine::DelegateBase& action) {
        for (const int32_t sortOrder : m_OrdersByAge) {
            const int index = IndexOf(action, sortOrder);
            if (index < 0) continue;

            Handlers& handlers = Writable();
            // Outlives the erasure, because dropping the last reference to a target may deregister more.
            const MessageHandler removed = handlers[index];
            handlers.erase(handlers.begin() + index);
            return;
        }
    }

    bool Route(const RoutedRecord& record) const {
        if (!record.Class) throw engine::NullReferenceException("A message was routed without its record");
        const std::shared_ptr<const Handlers> snapshot = m_Actions;
        if (m_Type.Deliver(*snapshot, record)) return true;

        Core::DebugUtil::Error(
            Format("Messaging.RouteInternal() Received unexpected type while routing message. "
                   "Expected {0} is not assignable from received {1}",
                   GetDataType().Name(), engine::TypeTable::Of(*record.Class).Name()));
        return false;
    }

private:
    using Handlers = std::vector<MessageHandler>;

    int IndexOf(const engine::DelegateBase& action, int32_t sortOrder) const {
        const auto peers = std::ranges::equal_range(*m_Actions, sortOrder, {}, &MessageHandler::SortOrder);
        const auto found = std::find_if(peers.begin(), peers.end(),
                                        [&](const MessageHandler& handler) { return handler.Action == action; });
        return found == peers.end() ? -1 : static_cast<int>(found - m_Actions->begin());
    }

    Handlers& Writable() {
        if (m_Actions.use_count() > 1) m_Actions = std::make_shared<Handlers>(*m_Actions);
        return *m_Actions;
    }

    const MessageRecordType& m_Type;
    std::shared_ptr<Handlers> m_Actions = std::make_shared<Handlers>();
    std::vector<int32_t> m_OrdersByAge;
};

/// The routers by kind: a hit routes a message, and a look-up by index waits on memory less than a walk down a tree's
/// nodes. A family's kinds are the values of its enumeration, so they are numbered from 0; any others are kept in a
/// map. A router keeps its place in memory while kinds are added, even during one of its routes.
struct MessageRouters::Table {
    static constexpr int32_t INDEXED_KINDS = 1024;

    std::vector<std::unique_ptr<Router>> Indexed;
    std::map<int32_t, std::unique_ptr<Router>> Others;
};

void MessageRouters::Register(int32_t kind, const MessageRecordType& type, const engine::DelegateBase& action,
                              int32_t sortOrder) {
    if (!m_Table) m_Table = new Table;
    Router* router = Find(kind);
    if (!router) {
        std::unique_ptr<Router>* slot = nullptr;
        if (kind >= 0 && kind < Table::INDEXED_KINDS) {
            const auto index = static_cast<size_t>(kind);
            if (index >= m_Table->Indexed.size()) m_Table->Indexed.resize(index + 1);
            slot = &m_Table->Indexed[index];
        } else {
            slot = &m_Table->Others[kind];
        }
        *slot = std::make_unique<Router>(type);
        router = slot->get();
    }
    router->RegisterAction(type, action, sortOrder);
}

void MessageRouters::Deregister(int32_t kind, const engine::DelegateBase& action) {
    if (Router* router = Find(kind)) router->DeregisterAction(action);
}

bool MessageRouters::Route(int32_t kind, const RoutedRecord& record) const {
    const Router* router = Find(kind);
    return router && router->Route(record);
}

const engine::Type* MessageRouters::GetDataType(int32_t kind) const {
    const Router* router = Find(kind);
    return router ? &router->GetDataType() : nullptr;
}

void MessageRouters::ReportHandlerFailure(const std::exception& error) {
    Core::DebugUtil::DevExceptionFormat("Caught exception while routing message: {0}",
                                        Core::DebugUtil::ExceptionToString(error));
}

MessageRouters::Router* MessageRouters::Find(int32_t kind) const {
    if (!m_Table) return nullptr;
    if (kind >= 0 && kind < Table::INDEXED_KINDS) {
        const auto index = static_cast<size_t>(kind);
        return index < m_Table->Indexed.size() ? m_Table->Indexed[index].get() : nullptr;
    }
    const auto found = m_Table->Others.find(kind);
    return found == m_Table->Others.end() ? nullptr : found->second.get();
}
