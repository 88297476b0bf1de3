/*
 * Checks whether the table rows named by marked text fields exist. Both entry points end in
 * `CheckFields`, which finds the marks by reflection and hands each error to the caller's
 * `report`; a scene object is first walked depth first, its path growing on the way. No result is
 * returned, so the caller alone decides what an error means.
 */
#include "apps/content/pack/row_references.h"

#include <fmt/format.h>

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/value.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace packer {

namespace {

using Data::Validate::String::ExistsInCatalogAttribute;
using Data::Validate::String::ForeignKeyAttribute;

// Gathers the marks of both kinds before testing, so a field with several marks can give several
// reports. An `m_` before the JSON key is cut for the message: `m_Item` is reported as `Item`.
void CheckFields(const Object& object, std::string_view path, const std::function<void(const std::string&)>& report) {
    const engine::Value value = engine::Value::Of(object);
    for (const engine::Field* field : object.GetType().Fields()) {
        if (field->GetType() != TypeOf<std::string>()) continue;
        std::vector<const Data::Validate::String::StringAttribute*> checks;
        for (const auto* mark : field->FindMarks<ForeignKeyAttribute>()) checks.push_back(mark);
        for (const auto* mark : field->FindMarks<ExistsInCatalogAttribute>()) checks.push_back(mark);
        if (checks.empty()) continue;
        std::string_view key = field->JsonKey();
        if (key.starts_with("m_")) key.remove_prefix(2);
        const engine::Value text = field->Of(value);
        if (text.As<std::string>().empty()) continue;
        for (const auto* check : checks) {
            const std::string error = check->OnValidateData(text);
            if (!error.empty()) {
                report(
                    fmt::format("{}: {}.{}: \"{}\": {}", path, object.TypeName(), key, text.As<std::string>(), error));
            }
        }
    }
}

void CheckObject(const engine::SceneObject& object, const std::string& path,
                 const std::function<void(const std::string&)>& report) {
    for (const Ref<engine::Component>& component : object.Components()) {
        // A component slot may be null and is then passed over.
        if (component) CheckFields(*component, path, report);
    }
    for (const Ref<engine::Transform>& child : object.GetTransform()->Children()) {
        const engine::SceneObject& childObject = *child->GetSceneObject();
        // Each level adds the child's name, so `Door` below `House` is reported as `House/Door`.
        CheckObject(childObject, path + "/" + childObject.Name(), report);
    }
}

} // namespace

void CheckRowReferences(const Object& asset, std::string_view name,
                        const std::function<void(const std::string&)>& report) {
    CheckFields(asset, name, report);
}

void CheckRowReferences(const engine::SceneObject& root, std::string_view name,
                        const std::function<void(const std::string&)>& report) {
    CheckObject(root, std::string(name), report);
}

} // namespace packer
