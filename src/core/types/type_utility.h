#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/reflect/type.h"

/// Finds registered classes, in the order of their full names. Every query scans the whole type table, so none is
/// meant for per-frame work.
namespace TypeUtility {

using Types = std::vector<const engine::Type*>;
using Predicate = std::function<bool(const engine::Type& type, const engine::Type& matchingType)>;

/// The first type with this simple name, or null.
const engine::Type* GetTypeByName(std::string_view name);
const Types& GetAllTypes();
Types GetMatchingTypes(const engine::Type& typeToMatch, const Predicate& predicate);
Types GetTypesImplementingInterface(const engine::Type& interface);
Types GetTypesDerivedFrom(const engine::Type& base);
Types GetTypesImplementingInterfaceOrDerivedFrom(const engine::Type& type);
Types GetTypesWithAttribute(const engine::Type& mark);

/// Only a concrete class implements, and only an interface is implemented.
bool ImplementsInterface(const engine::Type& type, const engine::Type& interface);
/// A strict subclass, abstract or not. Nothing derives from an interface.
bool IsDerivedFrom(const engine::Type& type, const engine::Type& base);
bool ImplementsInterfaceOrIsDerivedFrom(const engine::Type& type, const engine::Type& compareType);
/// Marks on base classes do not count.
bool HasAttribute(const engine::Type& type, const engine::Type& mark);

} // namespace TypeUtility

namespace TypeExtensionMethods {

/// True for classes related by inheritance, in either order; an interface passes only as `other`.
bool Is(const engine::Type* type, const engine::Type* other);

template <class T>
bool Is(const engine::Type* type) {
    return Is(type, &TypeOf<T>());
}

/// A mark of the type or field itself.
template <class T>
bool TryGetCustomAttribute(const engine::Marked& marked, const T*& attribute) {
    attribute = marked.FindMark<T>();
    return attribute != nullptr;
}

template <class T>
const T* GetCustomAttribute(const engine::Marked& marked) {
    return marked.FindMark<T>();
}

} // namespace TypeExtensionMethods

namespace FieldInfoExtensionMethods {
using TypeExtensionMethods::TryGetCustomAttribute;
}
