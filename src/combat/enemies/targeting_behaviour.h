#pragma once

#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

/// How a unit chooses its target: by scoring every unit it may target, lowest first. Full re-evaluations are rationed
/// by a slice of frames per component and by a budget that all components share, which the unit registry refills
/// every frame.
class BaseTargetingBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(BaseTargetingBehaviour);

public:
    static constexpr int TOKENS = 10;
    static constexpr int TIME_SLICE = 10;
    static constexpr float BLACK_LIST_DURATION = 5;

    static void ReplenishTokens() { s_Tokens = TOKENS; }
    /// Refused while fewer than two are left.
    static bool GetToken();
    static int Tokens() { return s_Tokens; }

    void OnInitializeUnit(CombatUnit& unit) override;
    /// The refresh of one AI update.
    void UpdateTarget();

    void SetTarget(const Ref<CombatUnit>& target);
    void ClearTarget() { SetTarget(nullptr); }
    Ref<CombatUnit> GetTarget() const { return m_Target ? m_Target : nullptr; }
    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    const std::vector<Weak<BaseTargetingBehaviour>>& GetTargetingMe() const { return m_TargetingMe; }
    int GetTargetingMeCount() const;

    void SetTargetable(bool targetable);
    bool IsTargetable() const { return m_Targetable > 0; }
    void StopTargetingMe();
    void BlackList(const CombatUnit& unit);
    bool IsBlackListed(const CombatUnit& unit) const;
    void AdjustPriority(float priority) { m_BasePriority = -priority; }
    float GetBasePriority() const { return m_BasePriority; }
    /// Off also clears the target.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    void ForceNextUpdate() { m_ForceNextUpdate = true; }
    bool CanUpdate() const { return m_TimeSlice < 1; }

    /// The full re-evaluation.
    Ref<CombatUnit> AutoTarget();

protected:
    virtual void OnSetTarget(const Ref<CombatUnit>& target, const Ref<CombatUnit>& previous) {}
    virtual bool CanTarget(const CombatUnit& unit) const { return !IsBlackListed(unit); }
    /// Lower is better.
    virtual float CalculateTargetPriority(const CombatUnit& unit) const;
    virtual Ref<CombatUnit> QuickTarget() { return nullptr; }
    void Update() override;

    bool m_CanTargetMe = true;
    bool m_AutoRetarget = true;
    Ref<CombatUnit> m_Unit;
    Ref<CombatUnit> m_Target;

private:
    bool m_Active = true;
    std::vector<Weak<BaseTargetingBehaviour>> m_TargetingMe;
    int m_Targetable = 1;
    OrderedMap<int, float> m_BlackList;
    float m_BasePriority = 0;
    int m_TimeSlice = 0;
    bool m_ForceNextUpdate = false;

    static inline int s_Tokens = 0;
};

/// A unit's main targeting: enemies within its perception, favouring the target it stands on and those that others
/// already attack.
class TargetingBehaviour : public BaseTargetingBehaviour {
    QUOR_TYPE(TargetingBehaviour);

public:
    static constexpr float CLEAR_STICKY_THRESHOLD = 0.5f;

protected:
    void OnSetTarget(const Ref<CombatUnit>& target, const Ref<CombatUnit>& previous) override;
    bool CanTarget(const CombatUnit& unit) const override;
    float CalculateTargetPriority(const CombatUnit& unit) const override;

    float m_PerceptionRadius = 100;
    float m_StationaryStickyTargetWeight = 10;
    float m_AlliesTargetWeight = 3;
    Vector3 m_TargetAquiredPosition{0};
    // TODO(combat/enemies): PriorityTargets, the weights given to particular units.
};

/// A mob's targeting, which also prefers what is near.
class EnemyTargetingBehaviour : public TargetingBehaviour {
    QUOR_TYPE(EnemyTargetingBehaviour);

protected:
    float CalculateTargetPriority(const CombatUnit& unit) const override;

private:
    float m_DistanceWeight = 1;
    float m_MaxDistance = 10;
};
