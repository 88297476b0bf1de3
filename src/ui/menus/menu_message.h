#pragma once

#include <limits>

#include "core/messaging/messaging.h"

/// What happens to menus, routed synchronously. Handlers of the two system kinds take the `SystemMenuBase`, and all
/// others the `GameMenu`.
struct MenuMessage : Messaging<MenuMessage> {
    enum class Type {
        /// Shown by the manager, as an open or as a refocus.
        Opened,
        Closed,
        /// Covered by a new fullscreen menu.
        Backgrounded,
        /// Covered by a new popup, or shown again under a revealed one.
        Defocused,
        /// On top again after a popup closed; `Opened` follows.
        Refocused,
        SystemOpened,
        SystemClosed,
    };

    /// Sort orders for handlers.
    struct CompletePriority {
        static constexpr int32_t First = std::numeric_limits<int32_t>::min();
        static constexpr int32_t Default = 0;
        static constexpr int32_t Last = std::numeric_limits<int32_t>::max();
    };
};
