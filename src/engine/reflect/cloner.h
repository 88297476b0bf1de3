#pragma once

#include <unordered_map>
#include <vector>

#include "engine/reflect/value.h"

namespace engine {

/// Copies registered fields. Inline objects are copied with them, once each; a reference to a scene object or asset
/// is shared, unless `Map` gave that object a counterpart.
class Cloner {
public:
    /// References to `original` will name `copy`.
    void Map(const Object& original, const Ref<Object>& copy);
    /// Both must be of the same class.
    void CopyFields(const Object& from, Object& to);
    /// A new object of the same class, with its fields copied.
    Ref<Object> Clone(const Object& original);

private:
    void Remap(const Value& value);
    void RemapReference(const Value& reference);

    std::unordered_map<int32_t, Ref<Object>> m_Copies;
};

/// A deep copy of a plain object. Scene objects and assets are copied by `Instantiate`.
template <class T>
Ref<T> Clone(const Ref<T>& original) {
    return Cast<T>(Cloner().Clone(*original));
}

} // namespace engine
