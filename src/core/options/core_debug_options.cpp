/*
 * Declares a single log toggle, on unless a saved value says otherwise.
 */
#include "core/options/core_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(Core::DebugOptions) {
    ABMLogs.Declare(DebugOption::Group::Log, "ABM Debug Logs", {.Default = On});
}
