#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/base/delegate.h"

/// A record on its way to the handlers, without its static type.
struct RoutedRecord {
    /// Null for a missing shared record.
    const std::type_info* Class;
    const void* Value;
    Object* Shared;
};

struct MessageHandler {
    engine::DelegateBase Action;
    int32_t SortOrder;
};

/// All that a router knows of its record type.
struct MessageRecordType {
    const std::type_info& Class;
    /// Calls the handlers with the record; false when the record is not of this type.
    bool (*Deliver)(const std::vector<MessageHandler>& handlers, const RoutedRecord& record);
};

/// The routers of one message class, by kind. Use it through `Messaging`.
class MessageRouters {
public:
    void Register(int32_t kind, const MessageRecordType& type, const engine::DelegateBase& action, int32_t sortOrder);
    void Deregister(int32_t kind, const engine::DelegateBase& action);
    bool Route(int32_t kind, const RoutedRecord& record) const;
    const engine::Type* GetDataType(int32_t kind) const;

    static void ReportHandlerFailure(const std::exception& error);

private:
    class Router;
    struct Table;

    Router* Find(int32_t kind) const;

    /// Made at the first registration and never freed, so that instances need no start-up code.
    Table* m_Table = nullptr;
};
