#pragma once

#include <deque>
#include <vector>

#include "engine/base/containers.h"

/// Views through which a class lets others walk a private collection and do nothing else with it. A view must not
/// outlive its collection.
namespace Core::StructEnumerable {

template <class TCollection>
class View {
public:
    View(const TCollection& enumerable) : m_Enumerable(&enumerable) {}
    View(TCollection&&) = delete;

    auto begin() const { return m_Enumerable->begin(); }
    auto end() const { return m_Enumerable->end(); }

private:
    const TCollection* m_Enumerable;
};

/// Walks one half of a map's pairs.
template <class K, class V, size_t Half>
class HalfView {
public:
    struct Iterator {
        typename OrderedMap<K, V>::const_iterator Position;

        const auto& operator*() const { return std::get<Half>(*Position); }
        void operator++() { ++Position; }
        bool operator==(const Iterator&) const = default;
    };

    HalfView(const OrderedMap<K, V>& enumerable) : m_Enumerable(enumerable) {}
    HalfView(OrderedMap<K, V>&&) = delete;

    Iterator begin() const { return {m_Enumerable.begin()}; }
    Iterator end() const { return {m_Enumerable.end()}; }

private:
    View<OrderedMap<K, V>> m_Enumerable;
};

template <class T>
using List = View<std::vector<T>>;
template <class T>
using Queue = View<std::deque<T>>;
template <class T>
using HashSet = View<OrderedSet<T>>;
template <class K, class V>
using Dictionary = View<OrderedMap<K, V>>;
template <class K, class V>
using DictionaryKeys = HalfView<K, V, 0>;
template <class K, class V>
using DictionaryValues = HalfView<K, V, 1>;

} // namespace Core::StructEnumerable
