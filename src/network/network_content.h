#pragma once

#include "engine/base/registered.h"

/// Content that the game downloads and waits for, as the network warnings ask after it. The warnings stand below the
/// content, so the content's class is registered with `QUOR_NETWORK_CONTENT(ABMs);`, which takes its static
/// functions of these names.
struct NetworkContent {
    const char* Name;
    /// Whether the content cannot go on without the internet.
    bool (*IsInternetRequired)();
    /// The failed tries of its essential downloads so far.
    int (*EssentialFailureCount)();
    /// Whether an essential download found no room on the device.
    bool (*EssentialFailedToStore)();
};

#define QUOR_NETWORK_CONTENT(Class)                                                                           \
    static const ::engine::Registered<::NetworkContent> QUOR_JOIN(s_NetworkContent, __COUNTER__) {            \
        {                                                                                                     \
            #Class, &Class::IsInternetRequired, &Class::EssentialFailureCount, &Class::EssentialFailedToStore \
        }                                                                                                     \
    }
