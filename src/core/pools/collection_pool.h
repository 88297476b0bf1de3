#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/base/containers.h"

/// The waiting collections of one type. Use it through `CollectionPool`.
class CollectionStack {
public:
    /// The collection returned last, or null.
    std::shared_ptr<void> Pop();
    /// A collection that is already waiting is a developer error.
    void Push(std::shared_ptr<void> collection, const std::type_info& type);

    static void ReportModified(const void* collection, const std::type_info& type);
    [[noreturn]] static void ThrowMissing();

private:
    /// A pool holds as many collections as were ever borrowed at once, so searching it is cheaper than a set.
    std::vector<std::shared_ptr<void>> m_Pool;
};

/// Lends out empty collections that keep their capacity, so that per-frame code allocates nothing. `TCollection`
/// needs `empty` and `clear`.
template <class TCollection>
class CollectionPool {
public:
    using Pointer = std::shared_ptr<TCollection>;

    /// A collection that goes back to the pool at the end of the scope.
    class Lease {
    public:
        Lease() = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { Return(m_Collection); }

        TCollection& operator*() const { return *m_Collection; }
        TCollection* operator->() const { return m_Collection.get(); }

    private:
        Pointer m_Collection = Request();
    };

    CollectionPool() = delete;

    /// Pair it with exactly one `Return`; within one function a `Lease` does both.
    static Pointer Request() {
        const Pointer collection = std::static_pointer_cast<TCollection>(s_Pool.Pop());
        if (!collection) return std::make_shared<TCollection>();
        if (!collection->empty()) {
            CollectionStack::ReportModified(collection.get(), typeid(TCollection));
            collection->clear();
        }
        return collection;
    }

    static void Return(const Pointer& collection) {
        if (!collection) CollectionStack::ThrowMissing();
        collection->clear();
        s_Pool.Push(collection, typeid(TCollection));
    }

private:
    static inline constinit CollectionStack s_Pool;
};

template <class T>
using ListPool = CollectionPool<std::vector<T>>;
template <class T>
using HashPool = CollectionPool<OrderedSet<T>>;
template <class TKey, class TValue>
using DictionaryPool = CollectionPool<OrderedMap<TKey, TValue>>;
