#pragma once

#include "content/bundles/abm.h"

/// The manager of the bundles that hold the tables and the texts.
struct DataABM {
    static constexpr const char* ABM_NAME = "DataABM";

    static bool Exists();
    /// Before `Create` this is a developer error.
    static Ref<ABM> Instance();
    static bool IsInitialized();
    /// Makes the manager unless it exists.
    static Ref<ABM> Create();
};
