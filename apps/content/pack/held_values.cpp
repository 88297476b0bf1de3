/*
 * Walks the fields of a built object by reflection and hands each text or self-reading value to a
 * callback, with a readable path. WalkValue chooses by type whether to visit a value or go deeper,
 * and structs, containers and inline objects lead back to it. The path grows at each step, while
 * the field changes only on entering a new record.
 */
#include "apps/content/pack/held_values.h"

#include <set>

#include <fmt/format.h>

#include "engine/reflect/value.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace packer {

namespace {

using engine::TypeKind;
using engine::Value;

// Drops the member prefix, so "m_Term" appears in paths as "Term".
std::string_view KeyOf(const engine::Field& field) {
    std::string_view key = field.JsonKey();
    return key.starts_with("m_") ? key.substr(2) : key;
}

/// An object that a field owns, as opposed to one that is built on its own and only named.
bool IsInline(const Object& target) {
    // Scene objects and components are never inline, whatever holds them. An asset counts as
    // inline only while it has no name, and any other object always does.
    if (dynamic_cast<const engine::SceneObject*>(&target) || dynamic_cast<const engine::Component*>(&target)) {
        return false;
    }
    const auto* asset = dynamic_cast<const engine::Asset*>(&target);
    return !asset || asset->Name().empty();
}

// Keys that are neither text, integer nor enum are shown by their position in the container.
std::string KeyText(const Value& key, size_t index) {
    if (const auto* text = key.TryAs<std::string>()) return *text;
    const TypeKind kind = key.GetType().Kind();
    if (kind == TypeKind::Integer || kind == TypeKind::Enum) return fmt::format("{}", key.GetInteger());
    return fmt::format("{}", index);
}

class Walker {
public:
    explicit Walker(const std::function<void(const HeldValue&)>& visit) : m_Visit(visit) {}

    void WalkObject(const Object& object, const std::string& path) {
        // Ends cycles between inline objects. One that is shared by two fields is walked once,
        // under the path that reached it first.
        if (!m_Seen.insert(&object).second) return;
        WalkRecord(Value::Of(object), path);
    }

private:
    void WalkRecord(const Value& record, const std::string& path) {
        for (const engine::Field* field : record.GetType().Fields()) {
            WalkValue(field->Of(record), *field, fmt::format("{}.{}", path, KeyOf(*field)));
        }
    }

    void WalkValue(const Value& value, const engine::Field& field, const std::string& path) {
        const engine::Type& type = value.GetType();
        // A type with its own JSON form is visited whole, even if it is a struct or list.
        // References are excepted, so that WalkTarget decides about them.
        if (type.Operations().FromJson && type.Kind() != TypeKind::Reference) return Visit(value, field, path);
        switch (type.Kind()) {
            case TypeKind::Text: return Visit(value, field, path);
            case TypeKind::Struct: return WalkRecord(value, path);
            case TypeKind::Reference: return WalkTarget(value, path);
            case TypeKind::Optional:
            case TypeKind::List:
                // Items keep the field of their container, so marks on a list apply to each item.
                // An optional's value gets the index 0, as in "Field[0]".
                for (size_t i = 0; i < value.Count(); ++i)
                    WalkValue(value.Item(i), field, fmt::format("{}[{}]", path, i));
                return;
            case TypeKind::Set:
            case TypeKind::Map: return WalkKeyed(value, field, path);
            default: return;
        }
    }

    void WalkTarget(const Value& reference, const std::string& path) {
        // Weak references do not own their target, so they are not followed.
        if (reference.GetType().Operations().Weak) return;
        const Ref<Object> target = reference.GetTarget();
        if (target && IsInline(*target)) WalkObject(*target, fmt::format("{}.{}", path, target->TypeName()));
    }

    void WalkKeyed(const Value& container, const engine::Field& field, const std::string& path) {
        const bool isMap = container.GetType().Kind() == TypeKind::Map;
        size_t index = 0;
        container.ForEach([&](const Value& key, const Value& item) {
            const std::string at = fmt::format("{}[{}]", path, KeyText(key, index++));
            // The key is visited under the same path as its item. For a set the key is the element
            // itself, and there is nothing more to walk.
            WalkValue(key, field, at);
            if (isMap) WalkValue(item, field, at);
        });
    }

    void Visit(const Value& value, const engine::Field& field, const std::string& path) {
        // Only empty plain strings are dropped here; an empty value of another type still reaches
        // the callback.
        if (const auto* text = value.TryAs<std::string>(); text && text->empty()) return;
        // The path and value are passed by reference and last only for the call, so a callback
        // must copy what it keeps.
        m_Visit({path, field, value});
    }

    const std::function<void(const HeldValue&)>& m_Visit;
    std::set<const Object*> m_Seen;
};

} // namespace

// The starting object is walked without the inline test, so components and named assets can be
// given here.
void ForEachHeldValue(const Object& object, const std::function<void(const HeldValue&)>& visit) {
    Walker(visit).WalkObject(object, object.TypeName());
}

} // namespace packer
