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
    auto* whole = static_cast<char*>(const_cast<void*>(dynamic_cast<const void*>(object)));
    const auto [known, added] = answers.try_emplace(&typeid(*object));
    if (added) {
        T* cast = dynamic_cast<T*>(object);
        known->second = {cast != nullptr, cast ? reinterpret_cast<char*>(cast) - whole : 0};
        return cast;
    }
    return known->second.Is ? reinterpret_cast<T*>(whole + known->second.Offset) : nullptr;
}

} // namespace Core::Util
