#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/ref.h"

namespace engine {
class SceneObject;
}

namespace packer {

/// Checks the fields of a built asset, or of every component of a built object and its children, that name a table
/// row with a `ForeignKey` or `ExistsInCatalog` mark, against the live tables. `report` gets "Path: Class.Field: ..."
/// for each row that is missing; a blank field is let through.
void CheckRowReferences(const Object& asset, std::string_view name,
                        const std::function<void(const std::string&)>& report);
void CheckRowReferences(const engine::SceneObject& root, std::string_view name,
                        const std::function<void(const std::string&)>& report);

} // namespace packer
