#pragma once

#include "content/bundles/abm.h"

/// The manager of the bundles that hold scenes, menus, art and sounds. From its creation on, it also sets the download
/// mode of all managers at each change of game state. A namespace, so that the areas that load their own things from it
/// (a unit's templates, a loadout's gear) declare those loaders beside the handles they make.
namespace ContentABM {

inline constexpr const char* ABM_NAME = "ContentABM";

bool Exists();
/// Empty before `Create`.
Ref<ABM> Instance();
bool IsInitialized();
/// Makes the manager unless it exists.
Ref<ABM> Create();

} // namespace ContentABM
