#pragma once

#include <functional>
#include <string>

#include "engine/assets/packed_asset.h"

namespace packer {

/// Gives the packed template of a name; throws when there is none.
using TemplateLookup = std::function<const engine::PackedAsset&(const std::string& name)>;

/// Turns the source of a scene or template into a packed "root", with the templates that it includes copied in. Throws
/// `FormatException`, naming the object and the key.
engine::Json ExpandObject(const engine::Json& source, const std::string& name, const TemplateLookup& findTemplate);

} // namespace packer
