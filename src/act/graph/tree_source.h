#pragma once

#include "engine/base/json.h"

namespace Act {

/// Turns the nested, hand-written form of a tree (docs/content.md, "Act graphs") into the asset's flat lists. A tree
/// that is flat already passes through. Throws `SerializationException`.
engine::Json FlattenTreeSource(const engine::Json& source);

} // namespace Act
