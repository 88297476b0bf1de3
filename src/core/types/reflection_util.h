#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflect/value.h"

/// Reaches registered fields by name.
namespace ReflectionUtil {

/// The field of the class or of its nearest base, or null.
const engine::Field* GetFieldInfoRecursively(const engine::Type& type, std::string_view name);

/// `value` is `Value::Of(x)`. A reference field takes any object or reference of its class, and the empty value
/// resets a field. False, with nothing stored, when there is no such field or the value does not fit it.
bool TrySetField(Object* object, std::string_view name, const engine::Value& value);

} // namespace ReflectionUtil

/// Makes an object of another class from the fields that the two have in common, by name and exact type.
class Mapper {
public:
    /// Replaces an earlier mapping of `source`.
    void AddMapping(const engine::Type& source, const engine::Type& destination) { m_Map[&source] = &destination; }
    /// A shallow copy; empty when the exact class of `source` has no mapping.
    Ref<Object> Map(const Object& source) const;

    /// Without those that a subclass's field hides.
    static std::vector<const engine::Field*> GetFieldsInHierarchy(const engine::Type& type);
    static const engine::Field* GetFieldInHierarchy(std::string_view name, const engine::Type& type) {
        return type.FindField(name);
    }

private:
    std::unordered_map<const engine::Type*, const engine::Type*> m_Map;
};
