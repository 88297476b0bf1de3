/*
 * Declares three options, which start off and stay off in a release build.
 */
#include "core/options/hlogs_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(HLogsDebugOptions) {
    HLogsFilter.Declare(Group, "HLogs Filter");
    HLogsCallstacksDisabled.Declare(Group, "HLogs Callstacks Disabled");
    HLogsDisabled.Declare(Group, "HLogs Disabled");
}
