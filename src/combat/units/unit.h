#pragma once

#include "combat/stats/stat_debuggable_util.h"
#include "combat/units/allegiance.h"
#include "combat/units/unit_property.h"
#include "core/pools/object_pool.h"
#include "engine/scene/behaviour.h"

class AppliedStats;
class UnitData;
class UnitModelBehaviour;

/// Whatever fights: its id, its row, its stats, its model, its team and its properties. How it fights is
/// `CombatUnit`'s.
class Unit : public engine::Behaviour, public IStatDebuggable {
    QUOR_TYPE(Unit);

public:
    /// No unit.
    static constexpr int INVALID_ID = 0;

    /// Once, at registration. Null stats throw.
    void Initialize(int unitID, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team);

    const Ref<UnitData>& Data() const { return m_Data; }
    /// Throws before `Initialize`. Read at every hit, so kept beside its handle rather than fetched through it.
    const Ref<AppliedStats>& Stats() const;
    const Ref<UnitModelBehaviour>& Model() const { return m_Model; }
    int GetID() const { return m_ID; }
    Allegiance& GetAllegiance() { return m_Allegiance; }
    const Allegiance& GetAllegiance() const { return m_Allegiance; }
    /// The row's id, not the scene object's name.
    const std::string& GetUnitName() const;

    Team GetTeam() const { return m_Allegiance.GetCurrentTeam(); }
    Team GetInitialTeam() const { return m_Allegiance.GetInitialTeam(); }

    UnitProperty Properties() const;
    bool HasProperties(UnitProperty mask) const { return HasAnyProperty(Properties(), mask); }
    bool HasAllProperties(UnitProperty mask) const { return HasEveryProperty(Properties(), mask); }
    /// Added properties are never taken away.
    void AddProperty(UnitProperty property) { m_AddedProperties |= property; }

    /// Puts the model under the unit, at its origin.
    virtual void AssignModel(const Ref<UnitModelBehaviour>& model);
    /// Detaches the model where it stands, and gives it.
    Ref<UnitModelBehaviour> DeassignModel();
    bool IsModelVisible() const;
    void SetModelVisible(bool visible);

    /// The cheat menu's stat page shows the unit under its object's name, with its id and team.
    std::string StatDebugName() const override;
    std::vector<std::string> StatDebugLines() const override;
    PooledHandle<AppliedStats> StatDebugHandle() const override { return m_Stats; }

    /// Destroys the scene object in the second late update from now. A second request changes nothing.
    virtual void SafeDestroy();
    bool IsSafeDestroyRequested() const { return m_SafeDestroy; }

protected:
    void LateUpdate() override;
    /// The safe-destroy step of the late update.
    void UpdateSafeDestroy();

private:
    int m_ID = INVALID_ID;
    Ref<UnitData> m_Data;
    PooledHandle<AppliedStats> m_Stats;
    /// The record that `m_Stats` names, recycled or not, as the handle would give it.
    Ref<AppliedStats> m_StatsRecord;
    Ref<UnitModelBehaviour> m_Model;
    Allegiance m_Allegiance;
    UnitProperty m_AddedProperties = UnitProperty::None;
    bool m_SafeDestroy = false;
    bool m_SafeDestroyNextFrame = false;
};
