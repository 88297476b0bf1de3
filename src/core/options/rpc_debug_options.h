#pragma once

#include "core/options/debug_option.h"

namespace RPC {

/// The options of the server transport.
struct DebugOptions : DebugOptionList<DebugOptions> {
    static constexpr std::string_view Group = "Server";

    static inline Toggle RetryFirstAttempt;

    static void Declare();
};

} // namespace RPC
