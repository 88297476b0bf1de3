#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace engine {

/// `dynamic_cast<T*>(object)`, for casts asked of many objects every frame (a component looked up on what a shot hit,
/// an interface among a unit's components at each hit). Where a `T` lies inside an object depends on nothing but the
/// object's own class, so the answer is worked out once for each class met and kept: a later cast reads the class from
/// the object and adds the kept offset, where a dynamic cast walks the class tree and compares type names. `U` is a
/// base that the object holds once, as `Object` or a component.
namespace detail {

/// What a cast to `T` gives for objects of one class: whether they are a `T`, and where it lies in them.
struct KeptCastAnswer {
    bool Is;
    std::ptrdiff_t Offset;
};

/// The last class that a cast to `T` met, and its answer.
template <class T>
struct KeptCastLast {
    static thread_local inline const std::type_info* Class = nullptr;
    static thread_local inline KeptCastAnswer Answer{};
};

/// Finds the answer for a class that was not the last one met, working it out the first time, and keeps it as the
/// last. Out of line, so that a cast of the same class as the last one is a few instructions at its caller.
template <class T, class U>
[[gnu::noinline]] KeptCastAnswer KeptCastLookUp(U* object, const std::type_info* type, const char* whole) {
    thread_local std::unordered_map<const std::type_info*, KeptCastAnswer> answers;
    const auto [known, added] = answers.try_emplace(type);
    if (added) {
        T* cast = dynamic_cast<T*>(object);
        known->second = {cast != nullptr, cast ? reinterpret_cast<const char*>(cast) - whole : 0};
    }
    KeptCastLast<T>::Class = type;
    KeptCastLast<T>::Answer = known->second;
    return known->second;
}

} // namespace detail

template <class T, class U>
T* KeptCast(U* object) {
    if (!object) return nullptr;
    // Casts come in runs over objects of one class (one kind of params through a graph's nodes), so the class met
    // last is tried before the map.
    const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
    const std::type_info* type = &typeid(*object);
    const detail::KeptCastAnswer answer = type == detail::KeptCastLast<T>::Class
                                              ? detail::KeptCastLast<T>::Answer
                                              : detail::KeptCastLookUp<T>(object, type, whole);
    return answer.Is ? reinterpret_cast<T*>(const_cast<char*>(whole + answer.Offset)) : nullptr;
}

} // namespace engine
