#pragma once

#include "engine/base/files.h"
#include "engine/base/registered.h"

/// Content that the game downloads and waits for, as the network warnings ask after it. The warnings stand below the
/// content, so the content registers itself: `const engine::Registered<NetworkContent> s_Content{{"ABMs", ...}};`.
struct NetworkContent {
    const char* Name;
    /// Whether the content cannot go on without the internet.
    bool (*IsInternetRequired)();
    /// The failed tries of its essential downloads so far.
    int (*EssentialFailureCount)();
    /// Why an essential download could not be stored on the device, if one could not.
    engine::WriteRefusal (*EssentialStoreRefusal)();
    /// The longest that an essential download has been slow, in seconds.
    float (*EssentialSlowSeconds)();
};
