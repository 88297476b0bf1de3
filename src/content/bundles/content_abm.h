#pragma once

#include "content/bundles/abm.h"
#include "run/battle_context.h"

class AppliedStats;
class BundleGearHandle;
class BundleUnitHandle;
class UnitData;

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

    /// Starts loading the row's unit and model templates at the essential priority. In a chapter whose skin has a mob
    /// suffix, the model is the skin's variant when the catalogue has it. A template that the catalogue does not know
    /// is logged with the row, and its handle is done at once and never valid.
    static Ref<BundleUnitHandle> LoadUnitAsync(const Ref<UnitData>& data, const Ref<AppliedStats>& stats);
    /// Starts loading the content of each worn piece that the catalogue knows, the high-detail one when `hiFi`.
    static Ref<BundleGearHandle> LoadGearAsync(const Loadout::EquippedGear& gear, bool hiFi);
};
