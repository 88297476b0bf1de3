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
template <class T, class U>
T* KeptCast(U* object) {
    if (!object) return nullptr;
    struct Answer {
        bool Is;
        std::ptrdiff_t Offset;
    };
    thread_local std::unordered_map<const std::type_info*, Answer> answers;
    // Casts come in runs over objects of one class (one kind of params through a graph's nodes), so the class met
    // last is tried before the map.
    thread_local const std::type_info* lastClass = nullptr;
    thread_local Answer lastAnswer{};
    const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
    const std::type_info* type = &typeid(*object);
    if (type != lastClass) {
        const auto [known, added] = answers.try_emplace(type);
        if (added) {
            T* cast = dynamic_cast<T*>(object);
            known->second = {cast != nullptr, cast ? reinterpret_cast<const char*>(cast) - whole : 0};
        }
        lastClass = type;
        lastAnswer = known->second;
    }
    return lastAnswer.Is ? reinterpret_cast<T*>(const_cast<char*>(whole + lastAnswer.Offset)) : nullptr;
}

} // namespace engine
