/*
 * Carries out the parts of `TypeBuilder` that need no template, writing what a registration block
 * says into its `Type`.
 */
#include "engine/reflect/register.h"

namespace engine {

TypeBuilder::TypeBuilder(Type& type) : m_Type(type) {
    m_Type.m_Registered = true;
    // Kinds that come after `Class` in `TypeKind` become `Struct`; `Class` and those before it
    // stay.
    if (m_Type.m_Kind > TypeKind::Class) m_Type.m_Kind = TypeKind::Struct;
}

TypeBuilder& TypeBuilder::Abstract() {
    m_Type.m_Abstract = true;
    return *this;
}

TypeBuilder& TypeBuilder::Named(std::string_view name) {
    m_Type.m_Name = m_Type.m_FullName = name;
    return *this;
}

TypeBuilder& TypeBuilder::Shorthand(Json (*expand)(const Json&)) {
    m_Type.m_Operations.Expand = expand;
    return *this;
}

Field& TypeBuilder::AddField(std::string_view name, size_t offset, const Type& (*type)()) {
    // Held by pointer, so the returned reference stays valid when the list grows.
    Field& field = *m_Type.m_OwnFields.emplace_back(std::make_unique<Field>());
    field.m_Name = field.m_Key = name;
    field.m_Offset = offset;
    // Kept as a function and not called here, because the field's type may not be described yet.
    field.m_Type = type;
    field.m_Owner = &m_Type;
    return field;
}

Method& TypeBuilder::AddCall(std::string_view name, const Type* instanceType, std::vector<const Type*> parameters,
                             void (*invoke)(void*, const Value*)) {
    Method& method = *m_Type.m_OwnMethods.emplace_back(std::make_unique<Method>());
    method.m_Name = name;
    method.m_Static = !instanceType;
    method.m_Parameters = std::move(parameters);
    method.m_Invoke = invoke;
    method.m_Owner = instanceType ? instanceType : &m_Type;
    return method;
}

void TypeBuilder::SetEnumerators(std::string_view names, const std::vector<int64_t>& numbers, bool flags) {
    m_Type.m_Flags = flags;
    // The names run in step with the numbers: "Left, Right" with 0 and 1 gives Left = 0, then
    // skips ", " and gives Right = 1.
    for (const int64_t number : numbers) {
        names.remove_prefix(names.find_first_not_of(", "));
        const std::string_view name = names.substr(0, names.find_first_of(", "));
        m_Type.m_Enumerators.push_back({std::string(name), number});
        names.remove_prefix(name.size());
    }
}

} // namespace engine
