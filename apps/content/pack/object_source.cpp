/*
 * Expands the JSON source of one scene or template into a tree of objects, each with a key,
 * components and children. Expander walks the source recursively: Apply takes the members of one
 * object, ApplyMember sorts them by key, and a child goes through Apply again. The tree is edited
 * in place, so what follows an included template overrides what it brought in. Components gather
 * layers instead of merged fields, one for each source that touches them.
 */
#include "apps/content/pack/object_source.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "engine/base/containers.h"
#include "engine/base/strings.h"

namespace packer {

using engine::FormatException;
using engine::Json;

namespace {

constexpr std::array<std::string_view, 7> PROPERTIES = {"name",     "active",   "layer", "tag",
                                                        "position", "rotation", "scale"};
constexpr std::string_view RECT_TYPE = "RectTransform";

/// An error that already says where it is.
class PlacedError : public FormatException {
public:
    using FormatException::FormatException;
};

// Path is for messages, Depth becomes the scope of layers. Each key adds one: "/Panel/Title" under
// the root "Shop" gives "Shop/Panel/Title" at depth 2.
struct Place {
    std::string Path;
    int Depth = 0;

    Place Below(std::string_view key) const { return {fmt::format("{}/{}", Path, key), Depth + 1}; }
};

// Include compares with this exact value to tell an object to which nothing has been applied yet.
Json EmptyObject(std::string_view key) {
    return Json::Object({{"key", key}, {"components", Json::Array()}, {"children", Json::Array()}});
}

auto FindChild(Json& object, std::string_view key) {
    return std::ranges::find_if(object.At("children").Items(),
                                [&](const Json& child) { return child.At("key").AsString() == key; });
}

Json& RequireChild(Json& object, std::string_view key) {
    const auto child = FindChild(object, key);
    if (child == object.At("children").Items().end())
        throw FormatException(fmt::format("there is no child \"{}\"", key));
    return *child;
}

// A layer that has a file already came in with a nested template and keeps it; the others were
// written by this template itself.
void MarkIncluded(Json& object, const std::string& file) {
    for (Json& component : object.At("components").Items()) {
        for (Json& layer : component.At("layers").Items()) {
            if (!layer.Find("file")) layer.Set("file", file);
        }
    }
    for (Json& child : object.At("children").Items()) MarkIncluded(child, file);
}

/// What an override replaces is not read at all: it may name a child that the override removed.
void DropReplacedFields(Json& component, const Json& fields) {
    for (Json& layer : component.At("layers").Items()) {
        if (!layer.At("fields").IsObject()) continue;
        std::erase_if(layer.At("fields").Members(), [&](const Json::Member& old) {
            // A new value that is an object drops nothing, so the earlier layer stays beside it.
            // Given "Size": 3, an earlier "size": 2 goes.
            return std::ranges::any_of(fields.Members(), [&](const Json::Member& given) {
                return !given.second.IsObject() && engine::EqualsIgnoreCase(given.first, old.first);
            });
        });
    }
}

/// Sets fields of the object's `index`th component of a type, adding it if need be.
void ApplyFields(Json& object, std::string_view type, size_t index, const Json& fields, const Place& place) {
    Json* target = nullptr;
    for (Json& component : object.At("components").Items()) {
        // The index counts down on components of this type alone. With index 1 and the types A, B,
        // A, the first A lowers it to 0, B is passed over and the second A is taken.
        if (!target && component.At("type").AsString() == type && index-- == 0) target = &component;
    }
    if (!target) target = &object.At("components").Append(Json::Object({{"type", type}, {"layers", Json::Array()}}));
    // The keys of a rectangle are shorthand, and depend on each other.
    if (type != RECT_TYPE && fields.IsObject()) DropReplacedFields(*target, fields);
    target->At("layers").Append(Json::Object({{"scope", place.Depth}, {"fields", fields}}));
}

void ApplyComponent(Json& object, std::string_view type, const Json& source, const Place& place) {
    if (source.IsNull()) {
        const auto isOfType = [&](const Json& component) { return component.At("type").AsString() == type; };
        // Null removes all components of the type, not just the first.
        if (std::erase_if(object.At("components").Items(), isOfType) == 0) throw FormatException("nothing to remove");
    } else if (source.IsArray() && type != RECT_TYPE) {
        // Applied from 0 up, so a missing component is at most one past the last of its type, and
        // appending it gives it the right index.
        for (size_t i = 0; i < source.Size(); ++i) ApplyFields(object, type, i, source.Items()[i], place);
    } else {
        ApplyFields(object, type, 0, source, place);
    }
}

class Expander {
public:
    explicit Expander(const TemplateLookup& findTemplate) : m_FindTemplate(findTemplate) {}

    void Apply(Json& object, const Json& source, const Place& place) const {
        // The template goes first wherever it stands in the source, because Include replaces the
        // whole object and refuses one that has content.
        if (const Json* name = source.Find("template")) ApplyPlaced(object, "template", *name, place);
        for (const auto& [key, value] : source.Members()) {
            if (key != "template") ApplyPlaced(object, key, value, place);
        }
    }

private:
    void ApplyPlaced(Json& object, std::string_view key, const Json& value, const Place& place) const {
        // An error gets its place at the innermost object, and outer calls pass it on unchanged.
        // PlacedError is a FormatException too, so its handler must come first.
        try {
            ApplyMember(object, key, value, place);
        } catch (const PlacedError&) {
            throw;
        } catch (const FormatException& error) {
            throw PlacedError(fmt::format("{}: {}: {}", place.Path, key, error.what()));
        }
    }

    void ApplyMember(Json& object, std::string_view key, const Json& value, const Place& place) const {
        if (key.starts_with('/')) {
            ApplyChild(object, key.substr(1), value, place);
        } else if (key == "template") {
            Include(object, engine::TrimStart(value.AsString(), "@"));
        } else if (key == "rect") {
            ApplyComponent(object, RECT_TYPE, value, place);
        } else if (ContainsItem(PROPERTIES, key)) {
            object.Set(key, value);
        } else if (!key.empty() && std::isupper(static_cast<unsigned char>(key.front()))) {
            ApplyComponent(object, key, value, place);
        } else if (key != "before" || place.Depth == 0) {
            // Below the root, "before" passes without effect, as ApplyChild reads it later; the
            // root has no siblings, so there it is an error.
            throw FormatException("unknown key");
        }
    }

    void Include(Json& object, const std::string& name) const {
        const std::string key = object.At("key").AsString();
        if (object != EmptyObject(key)) throw FormatException("the object exists already; remove it and add another");
        const engine::PackedAsset& included = m_FindTemplate(name);
        object = included.Document.At("root");
        // The object keeps the key it was included under, in place of the one of the template's
        // root.
        object.Set("key", key);
        object.Remove("name");
        MarkIncluded(object, included.Path);
    }

    // Takes one key of the path per call. For "Panel/Title", Panel must exist already; only the
    // last key may add a child. "Panel/" fails, as its last key is empty.
    void ApplyChild(Json& parent, std::string_view path, const Json& source, const Place& place) const {
        const std::string_view key = path.substr(0, path.find('/'));
        if (key.empty() || key == "." || key == ".." || key.starts_with('@') || engine::Contains(key, ":")) {
            throw FormatException("cannot name a child");
        }
        if (key != path)
            return ApplyChild(RequireChild(parent, key), path.substr(key.size() + 1), source, place.Below(key));

        std::vector<Json>& children = parent.At("children").Items();
        if (source.IsNull()) {
            RequireChild(parent, key);
            children.erase(FindChild(parent, key));
            return;
        }
        if (FindChild(parent, key) == children.end()) children.push_back(EmptyObject(key));
        // Looked up again, because adding a child may have moved the others in memory.
        Apply(*FindChild(parent, key), source, place.Below(key));

        if (const Json* sibling = source.Find("before")) {
            const auto child = FindChild(parent, key);
            Json moved = std::move(*child);
            // Taken out before the sibling is looked up, so a child named as its own sibling is
            // reported as missing. The erase also makes earlier iterators invalid.
            children.erase(child);
            RequireChild(parent, sibling->AsString());
            children.insert(FindChild(parent, sibling->AsString()), std::move(moved));
        }
    }

    const TemplateLookup& m_FindTemplate;
};

} // namespace

Json ExpandObject(const Json& source, const std::string& name, const TemplateLookup& findTemplate) {
    Json root = EmptyObject(name);
    Expander(findTemplate).Apply(root, source, {name});
    return root;
}

} // namespace packer
