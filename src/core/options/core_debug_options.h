#pragma once

#include "core/options/debug_option.h"

namespace Core {

/// The options of the core library.
struct DebugOptions : DebugOptionList<DebugOptions> {
    /// Verbose logs of the bundle managers and of the quality set-up.
    static inline Toggle ABMLogs;

    static void Declare();
};

} // namespace Core
