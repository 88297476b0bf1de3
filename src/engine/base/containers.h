#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

namespace engine {

namespace detail {

template <class K>
struct KeyHash : std::hash<K> {};

/// Lets a map with text keys be searched by a view, without making a string.
template <>
struct KeyHash<std::string> : std::hash<std::string_view> {
    using is_transparent = void;
};

[[noreturn]] void ThrowIndexOutOfRange(int64_t index, size_t size);

} // namespace detail

/// A map that is walked in insertion order. Its iterators give constant pairs: change a value through `it.value()`,
/// `operator[]`, `at` or `FindValue`.
template <class K, class V>
using OrderedMap = tsl::ordered_map<K, V, detail::KeyHash<K>, std::equal_to<>, std::allocator<std::pair<K, V>>,
                                    std::vector<std::pair<K, V>>>;

template <class K>
using OrderedSet = tsl::ordered_set<K, detail::KeyHash<K>, std::equal_to<>, std::allocator<K>, std::vector<K>>;

/// The value under a key of any map, or null.
template <class Map, class K>
auto* FindValue(Map& map, const K& key) {
    auto found = map.find(key);
    if constexpr (requires { found.value(); }) {
        return found == map.end() ? nullptr : &found.value();
    } else {
        return found == map.end() ? nullptr : &found->second;
    }
}

/// The item at an index that comes from data; throws `OutOfRangeException`.
template <class List>
decltype(auto) At(List& list, int64_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) detail::ThrowIndexOutOfRange(index, list.size());
    return list[static_cast<size_t>(index)];
}

template <class List>
int CountOf(const List& list) {
    return static_cast<int>(list.size());
}

/// The position of the first equal item, or -1.
template <class List, class T>
int IndexOf(const List& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

template <class List, class T>
bool ContainsItem(const List& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

/// Removes the first equal item; false when there is none.
template <class List, class T>
bool RemoveFirst(List& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

/// Makes `list` a copy of `items`. Its room at least doubles when it must grow, as a push would (an assignment grows it
/// to the exact size), so that a list kept from frame to frame soon stops allocating.
template <class List, class Items>
void AssignKeepingRoom(List& list, const Items& items) {
    const size_t size = std::ranges::size(items);
    if (size > list.capacity()) list.reserve(std::max(size, list.capacity() * 2));
    list.assign(std::ranges::begin(items), std::ranges::end(items));
}

} // namespace engine

using engine::At;
using engine::ContainsItem;
using engine::CountOf;
using engine::FindValue;
using engine::IndexOf;
using engine::OrderedMap;
using engine::OrderedSet;
using engine::RemoveFirst;
