#pragma once

#include "content/bundles/abm.h"

/// The manager of the bundles that hold scenes, menus, art and sounds. From its creation on, it also sets the download
/// mode of all managers at each change of game state.
struct ContentABM {
    static constexpr const char* ABM_NAME = "ContentABM";

    static bool Exists();
    /// Empty before `Create`.
    static Ref<ABM> Instance();
    static bool IsInitialized();
    /// Makes the manager unless it exists.
    static Ref<ABM> Create();

    // TODO(combat/units): LoadUnitAsync, with BundleUnitHandle and UnitLoader::UnitLoaderEntry.
    // TODO(meta/gear): LoadGearAsync, with BundleGearHandle.
};
