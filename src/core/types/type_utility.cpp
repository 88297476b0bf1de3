/*
 * Filters the engine's type table with predicates that take the scanned type first and the fixed
 * type second. GetMatchingTypes does the scan for the list queries, so their results keep the
 * table's order. The predicates can also be called directly on one pair of types.
 */
#include "core/types/type_utility.h"

namespace TypeUtility {

const engine::Type* GetTypeByName(std::string_view name) {
    // The search and the end test below must see the same vector, which is why GetAllTypes returns
    // a reference.
    const auto found = std::ranges::find(GetAllTypes(), name, &engine::Type::Name);
    return found == GetAllTypes().end() ? nullptr : *found;
}

const Types& GetAllTypes() {
    return engine::TypeTable::All();
}

Types GetMatchingTypes(const engine::Type& typeToMatch, const Predicate& predicate) {
    Types matches;
    for (const engine::Type* type : GetAllTypes()) {
        if (predicate(*type, typeToMatch)) matches.push_back(type);
    }
    return matches;
}

Types GetTypesImplementingInterface(const engine::Type& interface) {
    return GetMatchingTypes(interface, ImplementsInterface);
}

Types GetTypesDerivedFrom(const engine::Type& base) {
    return GetMatchingTypes(base, IsDerivedFrom);
}

Types GetTypesImplementingInterfaceOrDerivedFrom(const engine::Type& type) {
    return GetMatchingTypes(type, ImplementsInterfaceOrIsDerivedFrom);
}

Types GetTypesWithAttribute(const engine::Type& mark) {
    return GetMatchingTypes(mark, HasAttribute);
}

bool ImplementsInterface(const engine::Type& type, const engine::Type& interface) {
    return interface.IsInterface() && !type.IsAbstract() && type.IsA(interface);
}

bool IsDerivedFrom(const engine::Type& type, const engine::Type& base) {
    return type != base && !base.IsInterface() && type.IsA(base);
}

bool ImplementsInterfaceOrIsDerivedFrom(const engine::Type& type, const engine::Type& compareType) {
    // At most one half can hold: the first needs compareType to be an interface, the second needs
    // it not to be.
    return ImplementsInterface(type, compareType) || IsDerivedFrom(type, compareType);
}

bool HasAttribute(const engine::Type& type, const engine::Type& mark) {
    return type.FindMark(mark) != nullptr;
}

} // namespace TypeUtility

bool TypeExtensionMethods::Is(const engine::Type* type, const engine::Type* other) {
    // The second test swaps the roles, so a base class also matches its subclass. Null on either
    // side gives false.
    return type && other && (type->IsA(*other) || TypeUtility::IsDerivedFrom(*other, *type));
}
