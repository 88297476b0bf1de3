/*
 * Declares one switch, off by default and in release builds.
 */
#include "core/options/rpc_debug_options.h"

#include "core/options/declare_options.h"

QUOR_DEBUG_OPTIONS(RPC::DebugOptions) {
    RetryFirstAttempt.Declare(Group, "Retry First Attempt");
}
