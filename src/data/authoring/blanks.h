#pragma once

namespace Data {

/// Whether an import or validation attribute lets a blank cell pass.
enum class Blanks { Refused, Allowed };

} // namespace Data
