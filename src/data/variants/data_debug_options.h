#pragma once

#include "core/options/debug_option.h"

namespace Data {

/// The options of the game data.
struct DebugOptions : DebugOptionList<DebugOptions> {
    static inline StringWithDropdown IncludeVariants;

    static void Declare();
    /// The names of all data variants, the base included; none without a data configuration.
    static std::vector<std::string> GetVariants();
};

} // namespace Data
