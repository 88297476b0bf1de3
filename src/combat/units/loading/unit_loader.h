#pragma once

#include <string>
#include <vector>

#include "core/services/director.h"
#include "engine/base/containers.h"

class BundleUnitHandle;

/// Loads the unit and model templates of the mobs that a room needs: the encounter's, those they spawn, and the
/// replacement mobs of running live events. Loads pile up across rooms until `UnloadAll`.
class UnitLoader : public IDirector {
    QUOR_TYPE(UnitLoader);

public:
    struct UnitLoaderEntry {
        Ref<BundleUnitHandle> m_Handle;
    };

    /// The mob and the mobs it spawns; an empty id is ignored.
    void AddUnit(const std::string& id);
    /// Starts a load for each wanted id that has none. An id that `MobDB` lacks, or whose templates cannot be asked
    /// for, is reported and counts as done, so that the others still load and the room does not wait for it.
    void StartLoadingUnits();
    void StartLoadingUnit(const std::string& id);
    /// For a room's encounter, with its `GetAllMobIDs()`: wants those mobs and the replacement mobs in place of the
    /// wanted set, then starts their loads. A mob loaded for an earlier room is not loaded again.
    void StartLoadingUnits(const std::vector<std::string>& encounterMobIDs);
    /// Adds the replacement mobs of the live events that run.
    void TryToAddReplacementMobs();

    /// Every kept load is done; none kept counts as done.
    bool IsSetupComplete() const;
    /// Keeps the wanted set.
    void UnloadAll();
    /// Null, with a developer error, for an id that was never loaded.
    Ref<BundleUnitHandle> GetUnitHandle(const std::string& id) const;
    const OrderedSet<std::string>& WantedIDs() const { return m_UnitIds; }

    static void Log(std::string_view message);
    static void LogError(std::string_view message);

private:
    OrderedMap<std::string, UnitLoaderEntry> m_BundleUnitHandles;
    OrderedSet<std::string> m_UnitIds;
};
