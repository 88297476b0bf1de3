/*
 * Sets and copies registered fields by name through the engine's type descriptions. TrySetField
 * finds the field, then leaves reference fields to TrySetReference and assigns others directly.
 * Mapper::Map creates the destination object and walks the source's visible fields, copying those
 * that match.
 */
#include "core/types/reflection_util.h"

#include "engine/base/containers.h"

using engine::TypeKind;
using engine::Value;

namespace {

bool TrySetReference(const Value& field, const Value& value) {
    const bool isReference = value.GetType().Kind() == TypeKind::Reference;
    const Ref<Object> target = isReference ? value.GetTarget() : Ref<Object>(value.TryAs<Object>());
    // An empty target fits only when the value is itself a reference, which then clears the field;
    // a value that is neither reference nor object is refused.
    const bool fits = target.Get() ? target->GetType().IsA(field.GetType().Element()) : isReference;
    if (fits) field.SetTarget(target);
    return fits;
}

} // namespace

const engine::Field* ReflectionUtil::GetFieldInfoRecursively(const engine::Type& type, std::string_view name) {
    return type.FindField(name);
}

bool ReflectionUtil::TrySetField(Object* object, std::string_view name, const Value& value) {
    const engine::Field* info = object ? GetFieldInfoRecursively(object->GetType(), name) : nullptr;
    if (!info) return false;

    const Value field = info->Of(Value::Of(*object));
    // This precedes the exact type test, because an object of a subclass would fail that test.
    if (value && field.GetType().Kind() == TypeKind::Reference) return TrySetReference(field, value);
    if (value && value.GetType() != field.GetType()) return false;
    // An empty value assigns a fresh box of the field's type, a temporary that lives until Assign
    // has returned.
    field.Assign(value ? value : static_cast<const Value&>(engine::BoxedValue(field.GetType())));
    return true;
}

Ref<Object> Mapper::Map(const Object& source) const {
    const engine::Type* const* destination = FindValue(m_Map, &source.GetType());
    if (!destination) return nullptr;

    const Ref<Object> result = (*destination)->Create();
    for (const engine::Field* from : GetFieldsInHierarchy(source.GetType())) {
        const engine::Field* to = GetFieldInHierarchy(from->Name(), **destination);
        if (to && to->GetType() == from->GetType()) to->Of(Value::Of(*result)).Assign(from->Of(Value::Of(source)));
    }
    return result;
}

std::vector<const engine::Field*> Mapper::GetFieldsInHierarchy(const engine::Type& type) {
    std::vector<const engine::Field*> fields = type.Fields();
    std::erase_if(fields, [&](const engine::Field* field) { return type.FindField(field->Name()) != field; });
    return fields;
}
