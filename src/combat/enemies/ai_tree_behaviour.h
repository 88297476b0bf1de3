#pragma once

#include <set>
#include <string>
#include <vector>

#include "act/graph/act_track.h"
#include "act/graph/act_tree.h"
#include "act/hosts/act_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_hooks.h"

class SOHit;

/// The act tree that decides what a unit does.
class AITree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::AI_TREE; }
};

/// The params that a behaviour tree hands to its conditions and tracks.
class AIParams : public UnitParams {
public:
    explicit AIParams(CombatUnit& unit);

    /// "AIParams(unit,target)", with "null" for either when missing.
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<AIParams>(*this); }
};

/// A hit that is about to land on a unit, the taker.
class ThreatParams : public UnitParams {
public:
    ThreatParams(CombatUnit& taker, const Ref<CombatUnit>& giver, Ref<SOHit> hit, float timeToAttack);

    const Ref<SOHit>& GetHit() const { return m_Hit; }
    const Ref<CombatUnit>& GetGiver() const { return m_Giver; }
    /// Never below 0.
    float GetTimeToHit() const;
    /// The hit has not landed yet.
    bool IsValid() const;
    void PercieveThreat(int handle) { m_Percieved.insert(handle); }
    bool Percieved(int handle) const { return m_Percieved.contains(handle); }
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<ThreatParams>(*this); }

    Ref<SOHit> m_Hit;
    Ref<CombatUnit> m_Giver;
    float m_TimeStamp = 0;
    std::set<int> m_Percieved;
};

/// The behaviour host of a unit: plays its AI tree every frame while no hold keeps it off, and keeps the threats on
/// their way to the unit.
class AITreeBehaviour : public ActTreeBehaviour, public IInitializeUnit {
    QUOR_TYPE(AITreeBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }
    Ref<ActParams> CreateParams() override;

    /// Whether the tree may run now: no hold open (`m_Held`), and the debug option of the unit's team off.
    bool IsActive() const;
    /// Opens a hold that keeps the tree off; handles count up from 1.
    int GetTreeActiveHandle(std::string_view debugSource);
    /// A handle that is not open changes nothing.
    void ReleaseTreeActiveHandle(int handle, std::string_view debugSource);
    int OpenHolds() const { return static_cast<int>(m_Handles.size()); }

    /// Takes the first slot that is empty or whose threat has landed.
    void SendThreat(const Ref<ThreatParams>& threat);
    /// The pending threat that lands soonest, or null.
    Ref<ThreatParams> GetThreat() const;

protected:
    void Start() override;
    void Update() override;

private:
    std::string UnitName() const;

    /// Default params that it made before and may hand out again once nobody else holds them: a tree that ends
    /// makes new ones, while the track that took the last ones may still keep them.
    static constexpr size_t KEPT_PARAMS = 4;
    std::vector<Ref<AIParams>> m_KeptParams;
    std::vector<Ref<ThreatParams>> m_Threats;
    Ref<CombatUnit> m_Unit;
    std::set<int> m_Handles;
    int m_CurrentHandle = 0;
};

/// A track bound to the unit whose tree runs it. Its params are `UnitParams` or a kind derived from them.
template <class TParams = UnitParams>
class UnitTrack : public ParamsTrack<TParams> {
protected:
    /// Fails when the default params are no `UnitParams` or name no combat unit; the tree then drops the track.
    bool OnInitialize(const Ref<ActParams>& defaultParams) override {
        const Ref<UnitParams> params = Cast<UnitParams>(defaultParams);
        if (!params) return false;
        m_Unit = Cast<CombatUnit>(params->GetUnit());
        if (!m_Unit) return false;
        m_SceneObject = m_Unit->GetSceneObject();
        m_Transform = m_Unit->GetTransform();
        return true;
    }

    Ref<CombatUnit> m_Unit;
    Ref<engine::SceneObject> m_SceneObject;
    Ref<engine::Transform> m_Transform;
};

/// A combat unit that chooses its own targets and runs an AI tree.
class SimulatedUnit : public CombatUnit {
    QUOR_TYPE(SimulatedUnit);

public:
    void Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad) override;
    void UpdateAI() override;
    void SendThreat(const Ref<ActParams>& threat) override;
    /// Whether the unit's target changed.
    bool UpdateTarget();
    /// Without requests, and with its main targeting as its current one: its AI update is then its processor's and
    /// its main targeting's alone, and stays so, as `UpdateTarget` makes no other targeting current.
    bool UpdatesByMainAlone() const { return m_Requests.empty() && m_CurrentTargeting == m_MainTargeting; }

private:
    /// The unit that `GetTarget` gives, read without taking a reference to it.
    const CombatUnit* TargetInPlace() const;

    Ref<AITreeBehaviour> m_AI;
};
