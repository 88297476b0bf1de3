#pragma once

#include <string>

#include "content/bundles/bundle_handles.h"
#include "core/pools/object_pool.h"

namespace engine {
class SceneObject;
} // namespace engine

class AppliedStats;
class UnitData;

/// The two templates of a unit row, loading or loaded, and the stats that the row's units start from.
class BundleUnitHandle : public BaseBundleHandle {
public:
    /// A handle whose template could not be asked for is done at once, and never valid.
    BundleUnitHandle(Ref<UnitData> data, const Ref<AppliedStats>& stats,
                     Ref<BundleAssetHandle<engine::SceneObject>> unit,
                     Ref<BundleAssetHandle<engine::SceneObject>> model);
    ~BundleUnitHandle() override;

    std::string ToString() const override;

    const Ref<UnitData>& Data() const { return m_Data; }
    const std::string& UnitID() const;
    /// Both templates have loaded, or failed.
    bool IsDone() const override;
    /// A row, live stats, and both templates.
    bool IsValid() const;
    Ref<engine::SceneObject> UnitAsset() const;
    Ref<engine::SceneObject> ModelAsset() const;
    /// Releases both templates and the stats.
    void Unload() override;
    /// A copy of the stats for one unit, which the caller disposes; a mob in a chapter gets the room's multipliers,
    /// and in a zone-control event's battle the event's mob modifiers for the current wave.
    Ref<AppliedStats> GetStats() const;

private:
    void ApplyChapterMobModifiers(AppliedStats& stats) const;
    void ApplyEventMobModifiers(AppliedStats& stats) const;

    Ref<UnitData> m_Data;
    PooledHandle<AppliedStats> m_Stats;
    Ref<BundleAssetHandle<engine::SceneObject>> m_Unit;
    Ref<BundleAssetHandle<engine::SceneObject>> m_Model;
};

namespace ContentABM {

/// Starts loading the row's unit and model templates at the essential priority. In a chapter whose skin has a mob
/// suffix, the model is the skin's variant when the catalogue has it. A template that the catalogue does not know is
/// logged with the row, and its handle is done at once and never valid.
Ref<BundleUnitHandle> LoadUnitAsync(const Ref<UnitData>& data, const Ref<AppliedStats>& stats);

} // namespace ContentABM
