#include "content/bundles/bundle_unit_handle.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/unit_data.h"
#include "engine/scene/scene_object.h"

BundleUnitHandle::BundleUnitHandle(Ref<UnitData> data, const Ref<AppliedStats>& stats,
                                   Ref<BundleAssetHandle<engine::SceneObject>> unit,
                                   Ref<BundleAssetHandle<engine::SceneObject>> model)
    : BaseBundleHandle(nullptr), m_Data(std::move(data)), m_Unit(std::move(unit)), m_Model(std::move(model)) {
    if (stats) m_Stats = stats;
}

BundleUnitHandle::~BundleUnitHandle() = default;

std::string BundleUnitHandle::ToString() const {
    return "BundleUnitHandle(" + (m_Data ? m_Data->ID() : std::string()) + ")";
}

const std::string& BundleUnitHandle::UnitID() const {
    return m_Data->ID();
}

bool BundleUnitHandle::IsDone() const {
    if (!m_Unit || !m_Model) return true;
    return m_Unit->IsDone() && m_Model->IsDone();
}

bool BundleUnitHandle::IsValid() const {
    return m_Data && m_Stats.IsValid() && m_Unit && m_Model && UnitAsset() && ModelAsset();
}

Ref<engine::SceneObject> BundleUnitHandle::UnitAsset() const {
    return m_Unit ? m_Unit->GetAsset() : nullptr;
}

Ref<engine::SceneObject> BundleUnitHandle::ModelAsset() const {
    return m_Model ? m_Model->GetAsset() : nullptr;
}

void BundleUnitHandle::Unload() {
    if (m_Unit) m_Unit->Unload();
    if (m_Model) m_Model->Unload();
    m_Stats.Dispose();
}

Ref<AppliedStats> BundleUnitHandle::GetStats() const {
    const Ref<AppliedStats> stats = m_Stats->Copy();
    // TODO(run): for a mob row in a chapter, apply the current room's health and damage multipliers as
    // ChapterProgress modifiers.
    // TODO(liveops/events): in a zone-control event, apply the event's mob modifiers for the current wave.
    return stats;
}
