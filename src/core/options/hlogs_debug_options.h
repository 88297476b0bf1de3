#pragma once

#include "core/options/debug_option.h"

/// The options of the remote log and of the log page.
struct HLogsDebugOptions : DebugOptionList<HLogsDebugOptions> {
    static constexpr std::string_view Group = "Hlogs";

    /// Texts between commas; a captured line passes only when it contains one of them.
    static inline String HLogsFilter;
    static inline Toggle HLogsCallstacksDisabled, HLogsDisabled;

    static void Declare();
};
