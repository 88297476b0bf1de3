#pragma once

#include <string_view>

#include "engine/base/json.h"

namespace packer {

/// Reads JSON that may have comments, trailing commas and bare keys, but no key twice in one object. Throws
/// `FormatException`, naming the line.
engine::Json ParseSource(std::string_view text);

/// Merges a part into a document: objects by key, lists end to end. Throws `FormatException` when both give any other
/// value.
void MergePart(engine::Json& document, const engine::Json& part);

} // namespace packer
