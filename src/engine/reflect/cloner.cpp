/*
 * Copies an object together with what it strongly refers to, field by field through reflection.
 * Values are first assigned whole, then walked to turn references to originals into references to
 * copies. The table of copies, keyed by instance id, keeps shared targets shared and stops cycles.
 */
#include "engine/reflect/cloner.h"

#include "engine/base/containers.h"
#include "engine/reflect/marks.h"

namespace engine {

void Cloner::Map(const Object& original, const Ref<Object>& copy) {
    m_Copies[original.InstanceId()] = copy;
}

// Doesn't look for an earlier copy: a second call makes another and replaces the table's entry.
Ref<Object> Cloner::Clone(const Object& original) {
    const Ref<Object> copy = original.GetType().Create();
    // Must precede the copying of fields: if A refers to B and B back to A, B then finds A's copy
    // instead of cloning A again without end.
    Map(original, copy);
    CopyFields(original, *copy);
    return copy;
}

void Cloner::CopyFields(const Object& from, Object& to) {
    const Value source = Value::Of(from);
    const Value target = Value::Of(to);
    // Runs before any field is read, so what it prepares is copied too.
    if (auto* callbacks = source.TryAs<ISerializationCallbacks>()) callbacks->OnBeforeSerialize();
    for (const Field* field : source.GetType().Fields()) {
        const Value value = field->Of(target);
        if (value.GetType().Kind() == TypeKind::Class) {
            CopyFields(field->Of(source).As<Object>(), value.As<Object>());
        } else {
            // Until `Remap` has run, the assigned value may still refer to the originals.
            value.Assign(field->Of(source));
            Remap(value);
        }
    }
    if (auto* callbacks = target.TryAs<ISerializationCallbacks>()) callbacks->OnAfterDeserialize();
}

void Cloner::Remap(const Value& value) {
    switch (value.GetType().Kind()) {
        case TypeKind::Reference: RemapReference(value); break;
        case TypeKind::Struct:
            for (const Field* field : value.GetType().Fields()) Remap(field->Of(value));
            // Called once the struct's own references are remapped.
            if (const auto* fill = value.GetType().FindInheritedMark<AfterFill>()) fill->Call(value.Data());
            break;
        case TypeKind::Class:
            for (const Field* field : value.GetType().Fields()) Remap(field->Of(value));
            break;
        case TypeKind::Optional:
        case TypeKind::List:
            for (size_t i = 0, count = value.Count(); i < count; ++i) Remap(value.Item(i));
            break;
        // Only the items are remapped; keys stay as assigned.
        case TypeKind::Map: value.ForEach([this](const Value&, const Value& item) { Remap(item); }); break;
        default: break;
    }
}

void Cloner::RemapReference(const Value& reference) {
    const Ref<Object> target = reference.GetTarget();
    if (target.IsEmpty()) return;
    if (const Ref<Object>* copy = FindValue(m_Copies, target.InstanceId())) {
        // Applies to weak and `ByReference` targets as well; without an entry, those keep pointing
        // to the original.
        reference.SetTarget(*copy);
    } else if (!reference.GetType().Operations().Weak && !target->GetType().FindInheritedMark<ByReference>()) {
        reference.SetTarget(Clone(*target));
    }
}

} // namespace engine
