/*
 * Finds the `Type` entry of a C++ type on demand. `TypeOf` keeps a pointer per type and, while
 * that is null, calls `MakeType`, which either describes a class template first, fills a
 * `TypeOperations` table, or looks the type up by `type_info` alone. The operations are lambdas
 * without captures that cast `void*` back to `T`, so a caller must pass a pointer to exactly that
 * type. Element and key types are stored as the address of `TypeOf`, not its result, which puts
 * off their lookup and lets types refer to each other.
 */
#pragma once

// The second half of type.h: how `TypeOf` tells the kinds of type apart.

#include "engine/reflect/type.h"

namespace engine {

class TypeBuilder;

namespace detail {

/// Runs `describe` unless the type is registered already.
void DescribeOnce(const std::type_info& info, void (*describe)(TypeBuilder&));

// Rebuilding the type from its own `Target` makes the match exact: a class that only has a
// `Target` member, or derives from `Ref`, does not fit.
template <class T>
concept ReferenceType = std::is_same_v<T, Ref<typename T::Target>> || std::is_same_v<T, Weak<typename T::Target>>;
template <class T>
concept OptionalType = std::is_same_v<T, std::optional<typename T::value_type>>;
// Maps fit this too, so `AddKeyedOperations` has to tell the two apart with `MapType`.
template <class T>
concept SetType = requires { typename T::key_type; } && requires(T& set) { set.clear(); };
template <class T>
concept MapType = SetType<T> && requires { typename T::mapped_type; };
// Asks for neither `clear` nor `resize`, so `std::array` fits. `std::string` fits as well, which
// is how text gets past the test in `MakeType`.
template <class T>
concept ListType = requires(T& list) {
    { list[0] } -> std::same_as<typename T::value_type&>;
    list.size();
};

template <class T>
void AddValueOperations(TypeOperations& operations) {
    operations.Size = sizeof(T);
    // `New` and `Delete` are set together or not at all; `BoxedValue` checks only `New` before
    // using both.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        operations.New = []() -> void* { return new T(); };
        operations.Delete = [](void* value) { std::default_delete<T>()(static_cast<T*>(value)); };
    }
    if constexpr (std::is_copy_assignable_v<T>) {
        operations.Assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    }
}

template <class T>
TypeKind AddKeyedOperations(TypeOperations& operations) {
    using Key = typename T::key_type;
    operations.Key = &TypeOf<Key>;
    operations.Count = [](const void* keyed) -> size_t { return static_cast<const T*>(keyed)->size(); };
    // The count is ignored: any call empties the container. `Value::Resize` keeps away from this
    // because keyed types have no `Item`.
    operations.Resize = [](void* keyed, size_t) { static_cast<T*>(keyed)->clear(); };
    if constexpr (MapType<T>) {
        operations.Element = &TypeOf<typename T::mapped_type>;
        // `operator[]` adds a default item for a new key and leaves the item of a known key as it
        // was.
        operations.Insert = [](void* map, const void* key) -> void* {
            return &(*static_cast<T*>(map))[*static_cast<const Key*>(key)];
        };
        operations.ForEach = [](const void* map, const TypeOperations::Visitor& visit) {
            for (const auto& entry : *static_cast<const T*>(map)) visit(&entry.first, &entry.second);
        };
        return TypeKind::Map;
    } else {
        operations.Element = &TypeOf<Key>;
        operations.Insert = [](void* set, const void* key) -> void* {
            static_cast<T*>(set)->insert(*static_cast<const Key*>(key));
            // A set has no item apart from its key, so there is nothing to point at.
            return nullptr;
        };
        operations.ForEach = [](const void* set, const TypeOperations::Visitor& visit) {
            for (const auto& key : *static_cast<const T*>(set)) visit(&key, &key);
        };
        return TypeKind::Set;
    }
}

template <class T>
TypeKind AddKindOperations(TypeOperations& operations) {
    // The order of the tests matters. `bool` is also integral, `std::string` would also pass as a
    // list, and a map must be caught before the list branch, which needs a position as index.
    if constexpr (std::is_same_v<T, bool>) {
        return TypeKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        operations.Signed = std::is_signed_v<T>;
        return TypeKind::Integer;
    } else if constexpr (std::is_floating_point_v<T>) {
        return TypeKind::Float;
    } else if constexpr (std::is_enum_v<T>) {
        operations.Signed = std::is_signed_v<std::underlying_type_t<T>>;
        return TypeKind::Enum;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return TypeKind::Text;
    } else if constexpr (ReferenceType<T>) {
        using Target = typename T::Target;
        operations.Weak = std::is_same_v<T, Weak<Target>>;
        operations.Element = &TypeOf<Target>;
        operations.GetTarget = [](const void* reference) -> Object* { return static_cast<const T*>(reference)->Get(); };
        // The cast gives null for an object of another class, which would clear the reference
        // without a word; `Value::SetTarget` checks the class beforehand.
        operations.SetTarget = [](void* reference, Object* target) {
            *static_cast<T*>(reference) = dynamic_cast<Target*>(target);
        };
        return TypeKind::Reference;
    } else if constexpr (OptionalType<T>) {
        operations.Element = &TypeOf<typename T::value_type>;
        operations.Count = [](const void* optional) -> size_t { return static_cast<const T*>(optional)->has_value(); };
        // Any count but zero puts a fresh default value in place of the old one.
        operations.Resize = [](void* optional, size_t count) {
            *static_cast<T*>(optional) = count ? T(std::in_place) : T();
        };
        // An empty optional must not be dereferenced, so the caller checks `Count` first, as
        // `Value::Item` does.
        operations.Item = [](void* optional, size_t) -> void* { return &**static_cast<T*>(optional); };
        return TypeKind::Optional;
    } else if constexpr (SetType<T>) {
        return AddKeyedOperations<T>(operations);
    } else {
        operations.Element = &TypeOf<typename T::value_type>;
        operations.Count = [](const void* list) -> size_t { return static_cast<const T*>(list)->size(); };
        // A fixed-size list such as `std::array` leaves `Resize` null, and `Value` then refuses to
        // change its length.
        if constexpr (requires(T& list) { list.resize(0); }) {
            operations.Resize = [](void* list, size_t count) { static_cast<T*>(list)->resize(count); };
        }
        operations.Item = [](void* list, size_t index) -> void* { return &(*static_cast<T*>(list))[index]; };
        return TypeKind::List;
    }
}

template <class T>
const Type& MakeType() {
    // Indexing a `std::vector<bool>` gives a proxy, not a `bool&`, so `Item` would have no address
    // to return.
    static_assert(!std::is_same_v<T, std::vector<bool>>, "Use std::deque<bool> for a registered list of flags");
    if constexpr (requires { typename T::DescribedTemplate; }) {
        using Template = typename T::DescribedTemplate;
        // The template has to be described before the lookup on the next line.
        DescribeOnce(typeid(Template), &Template::DescribeTemplate);
        return TypeTable::Of(typeid(T));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || ReferenceType<T> || OptionalType<T> ||
                         (!std::is_polymorphic_v<T> && (SetType<T> || ListType<T>))) {
        TypeOperations operations;
        AddValueOperations<T>(operations);
        const TypeKind kind = AddKindOperations<T>(operations);
        return TypeTable::Of(typeid(T), kind, operations);
    } else {
        return TypeTable::Of(typeid(T));
    }
}

} // namespace detail

/// `T` must be complete here, and so must the target of a `Ref`.
template <class T>
const Type& TypeOf() {
    // Not a guarded static: describing a type may ask for the same type again.
    static constinit const Type* type = nullptr;
    // `TypeOf<const int>` reaches the entry of `int`, though each keeps its own pointer. A nested
    // call for the same type still sees null and runs `MakeType` again.
    if (!type) type = &detail::MakeType<std::remove_cv_t<T>>();
    return *type;
}

} // namespace engine
