/*
 * Declares a text option that starts off and a switch that starts on.
 */
#include "core/options/harnvik_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(HarnvikDebugOptions) {
    ForceDebugLoc.Declare(DebugOption::Group::Misc, "Force Debug Loc");
    DebugEditorToggleAds.Declare(DebugOption::Group::Editor, "Editor Toggle Ads", {.Default = On});
}
