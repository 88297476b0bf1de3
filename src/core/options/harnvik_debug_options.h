#pragma once

#include "core/options/debug_option.h"

/// The options of the studio's shared libraries.
struct HarnvikDebugOptions : DebugOptionList<HarnvikDebugOptions> {
    static inline String ForceDebugLoc;
    static inline Toggle DebugEditorToggleAds;

    static void Declare();
};
