#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace Core::Util {

/// `dynamic_cast<T*>(object)`, for casts asked of many objects every frame (an interface looked for among a unit's
/// components at each hit). Where a `T` lies inside an object depends on nothing but the object's own class, so the
/// answer is worked out once for each class met and kept: a later cast reads the class from the object and adds the
/// kept offset, where a dynamic cast walks the class tree and compares type names.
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
    auto* whole = static_cast<char*>(const_cast<void*>(dynamic_cast<const void*>(object)));
    const std::type_info* type = &typeid(*object);
    if (type != lastClass) {
        const auto [known, added] = answers.try_emplace(type);
        if (added) {
            T* cast = dynamic_cast<T*>(object);
            known->second = {cast != nullptr, cast ? reinterpret_cast<char*>(cast) - whole : 0};
        }
        lastClass = type;
        lastAnswer = known->second;
    }
    return lastAnswer.Is ? reinterpret_cast<T*>(whole + lastAnswer.Offset) : nullptr;
}

} // namespace Core::Util
