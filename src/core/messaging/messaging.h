#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>

#include "core/messaging/message_routers.h"

/// Marks a record that may be routed. A record that is also an `Object` is shared: every handler sees the same one.
/// Any other is a value, which no handler can change for the sender or for another handler.
struct IMessageData {};

/// The record of kinds that carry no data.
class NullMessageData : public IMessageData {
public:
    static const NullMessageData Empty;

private:
    constexpr NullMessageData() = default;
};

inline constexpr NullMessageData NullMessageData::Empty{};

namespace messaging_detail {

/// Lets a handler take a shared record as `T&`, `T*` or `Ref<T>`.
template <class T>
struct SharedRecord {
    Ref<T> Record;

    operator T&() const { return *Record; }
    operator T*() const { return Record.Get(); }
    operator const Ref<T>&() const { return Record; }
};

template <class Parameter>
struct RecordOf {
    using Data = Parameter;
};
template <class T>
struct RecordOf<Ref<T>> : RecordOf<T> {};
template <class T>
struct RecordOf<SharedRecord<T>> : RecordOf<T> {};
template <class T>
struct RecordOf<T*> : RecordOf<std::remove_const_t<T>> {};

/// Finds the record type that a handler takes.
template <class Handler>
struct HandlerOf : HandlerOf<decltype(&Handler::operator())> {};
template <class T, class F>
struct HandlerOf<engine::Binding<T, F>> : HandlerOf<F> {};
template <class R, class P>
struct HandlerOf<R (*)(P)> : RecordOf<std::remove_cvref_t<P>> {};
template <class R, class C, class P>
struct HandlerOf<R (C::*)(P)> : HandlerOf<R (*)(P)> {};
template <class R, class C, class P>
struct HandlerOf<R (C::*)(P) const> : HandlerOf<R (*)(P)> {};

template <class TData>
struct Delivery {
    static_assert(std::is_base_of_v<IMessageData, TData>, "A routed record derives from IMessageData");
    static constexpr bool IsShared = std::is_base_of_v<Object, TData>;

    using Argument = const std::conditional_t<IsShared, SharedRecord<TData>, TData>&;
    using Action = Delegate<void(Argument)>;

    static void CallAll(const std::vector<MessageHandler>& handlers, Argument argument) {
        for (const MessageHandler& handler : handlers) {
            try {
                if (!handler.Action.IsExpired()) handler.Action.CallUnchecked<void, Argument>(argument);
            } catch (const std::exception& error) {
                MessageRouters::ReportHandlerFailure(error);
            }
        }
    }

    /// The shared record as a `TData`, or null. A kind is routed with records of one class, run after run (every hit
    /// is a `HitInstance`), and where a `TData` lies from the record's `Object` depends on that class alone: so the
    /// class met last and that distance are kept, and a route of the same class adds it instead of a dynamic cast,
    /// which walks the class tree from the virtual base. No map: a record of another class is cast and kept instead.
    static TData* SharedOf(const RoutedRecord& record) {
        static constexpr std::ptrdiff_t NotOne = std::numeric_limits<std::ptrdiff_t>::min();
        thread_local constinit const std::type_info* lastClass = nullptr;
        thread_local constinit std::ptrdiff_t lastOffset = NotOne;
        char* const shared = reinterpret_cast<char*>(record.Shared);
        if (record.Class != lastClass) {
            TData* const cast = dynamic_cast<TData*>(record.Shared);
            lastClass = record.Class;
            lastOffset = cast ? reinterpret_cast<char*>(cast) - shared : NotOne;
        }
        return lastOffset == NotOne ? nullptr : reinterpret_cast<TData*>(shared + lastOffset);
    }

    static bool Deliver(const std::vector<MessageHandler>& handlers, const RoutedRecord& record) {
        if constexpr (IsShared) {
            const SharedRecord<TData> shared{SharedOf(record)};
            if (shared.Record.IsEmpty()) return false;
            CallAll(handlers, shared);
        } else {
            if (*record.Class != typeid(TData)) return false;
            CallAll(handlers, *static_cast<const TData*>(record.Value));
        }
        return true;
    }

    static constexpr MessageRecordType RecordType{typeid(TData), &Deliver};
};

template <class Handler>
using DeliveryFor = Delivery<typename HandlerOf<Handler>::Data>;

template <class TData>
RoutedRecord Wrap(const TData& value) {
    static_assert(!Delivery<TData>::IsShared, "Route a shared record as a Ref or a pointer");
    return {&typeid(TData), &value, nullptr};
}
template <class TData>
RoutedRecord Wrap(TData* shared) {
    static_assert(Delivery<TData>::IsShared, "Route a value record by value");
    return {shared ? &typeid(*shared) : nullptr, nullptr, shared};
}
template <class TData, bool Owning>
RoutedRecord Wrap(const engine::Reference<TData, Owning>& shared) {
    return Wrap(shared.Get());
}

} // namespace messaging_detail

/// What all message classes share.
struct MessagingBase {
    static constexpr int32_t DefaultSortOrder = 0;

    MessagingBase() = delete;
};

/// The base of a message class, which nests its kinds as `enum class Type` and most of its records:
///
///     struct DoorMessage : Messaging<DoorMessage> {
///         enum class Type { Opened, Closed };
///         struct Opened : IMessageData { int Index; };
///     };
///
/// The first handler of a kind fixes the kind's record type for good; a later handler of another type is dropped.
/// A route calls, in ascending sort order, exactly the handlers that were registered when it began.
template <class TMessage>
class Messaging : public MessagingBase {
public:
    /// A handler that can be stored, such as a lambda that has to be deregistered later.
    template <class TData>
    using Message = typename messaging_detail::Delivery<TData>::Action;

    /// `handler` is `Bind(this, &Class::Method)`, a function or a `Message`; its parameter names the record type.
    template <class Handler, class M = TMessage>
    static void RegisterAction(typename M::Type key, Handler handler, int32_t sortOrder = DefaultSortOrder) {
        using Delivery = messaging_detail::DeliveryFor<Handler>;
        s_Routers.Register(ToKind(key), Delivery::RecordType, typename Delivery::Action(std::move(handler)), sortOrder);
    }

    template <class Handler, class M = TMessage>
    static void DeregisterAction(typename M::Type key, Handler handler) {
        s_Routers.Deregister(ToKind(key), typename messaging_detail::DeliveryFor<Handler>::Action(std::move(handler)));
    }

    /// `record` is a value, or a `Ref` or pointer to a shared record. False when the kind never had a handler or
    /// takes another record type.
    template <class Record, class M = TMessage>
    static bool Route(typename M::Type key, Record record) {
        return s_Routers.Route(ToKind(key), messaging_detail::Wrap(record));
    }

    /// Null while the kind never had a handler.
    template <class M = TMessage>
    static const engine::Type* GetDataType(typename M::Type key) {
        return s_Routers.GetDataType(ToKind(key));
    }

    template <class M = TMessage>
    static bool TryGetDataType(typename M::Type key, const engine::Type*& dataType) {
        dataType = GetDataType(key);
        return dataType != nullptr;
    }

private:
    static constexpr int32_t ToKind(auto key) { return static_cast<int32_t>(key); }

    static inline constinit MessageRouters s_Routers;
};
