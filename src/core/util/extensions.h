#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/base/containers.h"
#include "engine/base/exception.h"

// Everyday operations on any map, list or sequence.

/// False, with the old value kept, when the key is present.
template <class Map>
bool TryAdd(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
    return map.try_emplace(key, std::move(value)).second;
}

/// Throws `ArgumentException` at the first key that is present already; the pairs before it stay.
template <class Map, class Pairs>
    requires requires { typename Map::mapped_type; }
void AddRange(Map& map, const Pairs& pairs) {
    for (const auto& [key, value] : pairs) {
        if (!TryAdd(map, key, value))
            throw engine::ArgumentException("An item with the same key has already been added");
    }
}

template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key,
                                            typename Map::mapped_type defaultValue = {}) {
    const auto found = map.find(key);
    return found == map.end() ? defaultValue : found->second;
}

/// An absent key gives false and the default value.
template <class Map>
bool RemoveAndRetrieve(Map& map, const typename Map::key_type& key, typename Map::mapped_type& value) {
    value = GetValueOrDefault(map, key);
    return map.erase(key) != 0;
}

/// False when the list has an equal item already.
template <class List>
bool AddUniqueItem(List& list, typename List::value_type item) {
    if (ContainsItem(list, item)) return false;
    list.push_back(std::move(item));
    return true;
}

/// Flags, characters and enumerations are no numbers.
template <class T>
constexpr bool IsNumber(const T&) {
    return std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
}

namespace Core::detail {
template <class Action>
bool IsEmptyAction(const Action& action) {
    if constexpr (std::is_constructible_v<bool, Action> && !std::is_function_v<Action>) return !action;
    return false;
}

template <class Action, class Item>
void Act(const Action& action, const Item& item, int index) {
    if constexpr (std::is_invocable_v<const Action&, const Item&, int>) {
        action(item, index);
    } else if constexpr (std::is_invocable_v<const Action&, const Item&>) {
        action(item);
    } else {
        action();
    }
}
} // namespace Core::detail

/// Calls `action()`, `action(item)` or `action(item, index)` for each item; an empty action does nothing. A list may
/// change meanwhile, and what is appended to it is visited too.
template <class Sequence, class Action>
void Foreach(const Sequence& sequence, const Action& action) {
    if (Core::detail::IsEmptyAction(action)) return;
    if constexpr (requires { sequence.begin() + 1; }) {
        for (size_t i = 0; i < sequence.size(); ++i) {
            const auto item = *(sequence.begin() + i);
            Core::detail::Act(action, item, static_cast<int>(i));
        }
    } else {
        int index = 0;
        for (const auto& item : sequence) Core::detail::Act(action, item, index++);
    }
}

/// Acts on the items that pass a filter. The two may come in either order: the action is the one with no result.
template <class Sequence, class First, class Second>
void Foreach(const Sequence& sequence, const First& first, const Second& second) {
    if constexpr (std::is_void_v<decltype(first(*sequence.begin()))>) {
        Foreach(sequence, [&](const auto& item) {
            if (second(item) && !Core::detail::IsEmptyAction(first)) first(item);
        });
    } else {
        static_assert(std::is_void_v<decltype(second(*sequence.begin()))>, "The action must return nothing");
        Foreach(sequence, second, first);
    }
}
