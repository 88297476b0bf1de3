#pragma once

#include <array>
#include <string>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

class SOMoveCollision;

/// A weight that an effect gives one unit as a target, under an ID that takes it back.
class PriorityTarget {
public:
    static constexpr int INVALID_ID = 0;
    /// Added to the score: a flare outweighs any other term, a taunt all but a flare.
    enum class Weight : int { None = 0, Flare = -1000000, Taunt = -10000 };

    void Init(int unitID, Weight weight);
    bool IsValid() const { return m_ID != INVALID_ID; }
    void Invalidate() { m_ID = INVALID_ID; }
    int GetID() const { return m_ID; }
    int GetUnitID() const { return m_UnitID; }
    Weight GetWeight() const { return m_Weight; }
    /// "INVALID", or the ID, "-" and the weight's name.
    std::string ToString() const;

private:
    int m_UnitID = 0;
    Weight m_Weight = Weight::None;
    int m_ID = INVALID_ID;

    static inline int s_NextID = 1;
};

/// Ten records of priority weights, and the sum of the valid ones for each unit.
class PriorityTargets {
public:
    static constexpr int CAPACITY = 10;

    /// `INVALID_ID` without a unit, or when all ten records are in use.
    int SetTargetPriority(const CombatUnit* unit, PriorityTarget::Weight weight);
    /// An invalid ID clears nothing.
    void ClearTargetPriority(int id);
    /// Every record of that weight, or every record for `None`.
    void ClearAllTargetPriorities(PriorityTarget::Weight weight);
    void Reset();
    /// Asked of every candidate of every look, and the weights are nearly always empty.
    int GetPriority(const CombatUnit& unit) const { return m_UnitWeights.empty() ? 0 : FindPriority(unit); }
    void AddWeight(const PriorityTarget& record);
    void RemoveWeight(const PriorityTarget& record);

private:
    int FindPriority(const CombatUnit& unit) const;

    std::array<PriorityTarget, CAPACITY> m_PriortyTargets{};
    OrderedMap<int, int> m_UnitWeights;
};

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
    /// The target as it is kept, for a test in place: it may name a unit that is destroyed, which `GetTarget` hides.
    const Ref<CombatUnit>& TargetRef() const { return m_Target; }
    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    const std::vector<Weak<BaseTargetingBehaviour>>& GetTargetingMe() const { return m_TargetingMe; }
    /// Rises whenever what some unit's `GetTargetingMe` answers may have changed: a target set or cleared, a targeting
    /// given its unit or destroyed. A reader that keeps what it made of the lists checks them again only then.
    static uint64_t AimEdition() { return s_AimEdition; }
    /// Rises whenever a unit's present target may have changed: a targeting's target set or cleared, or a unit's
    /// current targeting switched. With `engine::DestroyedCount` beside it (`TargetStamp`), whoever checks a unit's
    /// target every frame may check it again only once one of the two has moved.
    static uint64_t TargetEdition() { return s_TargetEdition; }
    /// Both counts only rise, so their sum stands exactly while neither moves.
    static uint64_t TargetStamp();
    /// No stamp that `TargetStamp` gives: what a reader keeps before its first look.
    static constexpr uint64_t NO_TARGET_STAMP = ~uint64_t{0};
    /// A unit's current targeting is now another one.
    static void NoteTargetingSwitched() { ++s_TargetEdition; }
    int GetTargetingMeCount() const;
    /// Whether at least `count` targetings have this unit as their target: counts no further than that.
    bool IsTargetedByAtLeast(int count) const;

    void SetTargetable(bool targetable);
    bool IsTargetable() const { return m_Targetable > 0; }
    void StopTargetingMe();
    void BlackList(const CombatUnit& unit);
    /// Asked of every candidate of every look, and the list is nearly always empty.
    bool IsBlackListed(const CombatUnit& unit) const { return !m_BlackList.empty() && FindInBlackList(unit); }
    void AdjustPriority(float priority) { m_BasePriority = -priority; }
    float GetBasePriority() const { return m_BasePriority; }
    /// Off also clears the target.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    void ForceNextUpdate() { m_ForceNextUpdate = true; }
    bool CanUpdate() const { return m_TimeSlice < 1; }

    /// The full re-evaluation.
    Ref<CombatUnit> AutoTarget();
    /// The score of a candidate; lower is better.
    virtual float CalculateTargetPriority(const CombatUnit& unit) const;

protected:
    /// Whether a full re-evaluation writes out how it scored each candidate.
    static bool LogsScores();
    /// One line of the scoring text, with the running score, while a re-evaluation writes that: asked at every term
    /// of every candidate, and nearly always off.
    void DebugTerm(std::string_view term, float score) const {
        if (m_LogsScores) WriteDebugTerm(term, score);
    }
    void WriteDebugTerm(std::string_view term, float score) const;
    void LogEvaluation(const Ref<CombatUnit>& chosen);
    bool FindInBlackList(const CombatUnit& unit) const;

    virtual void OnSetTarget(const Ref<CombatUnit>& target, const Ref<CombatUnit>& previous) {}
    virtual bool CanTarget(const CombatUnit& unit) const { return !IsBlackListed(unit); }
    /// Whether `CanTarget` refuses every unit of the looking unit's own side, and every unit while it has none: a
    /// full re-evaluation then passes over them without asking, as most of a crowd are its allies.
    virtual bool TargetsOtherSidesOnly() const { return false; }
    virtual Ref<CombatUnit> QuickTarget() { return nullptr; }
    void Update() override;
    void OnDestroy() override;

    /// Where a unit stands and how far its body reaches on the ground, as the range and distance terms read them.
    struct Footing {
        Vector3 Position;
        float Extent;
    };
    /// The looking unit's and a candidate's footing. Nothing moves while a full re-evaluation runs, so within one the
    /// looker's is read once for the whole look and a candidate's once for all its terms; outside one, afresh.
    /// The kept footings are read inline, as every term of every candidate asks; only a first read calls out.
    Footing MyFooting() const { return m_Look.HasMine ? m_Look.Mine : ReadMyFooting(); }
    Footing FootingOf(const CombatUnit& unit) const {
        return m_Look.Candidate == &unit ? m_Look.Theirs : ReadFootingOf(unit);
    }
    /// Reads the footing, and keeps it while a full re-evaluation runs.
    Footing ReadMyFooting() const;
    Footing ReadFootingOf(const CombatUnit& unit) const;

    // What every frame's update and refresh read lies together, beside the behaviour's head.
    bool m_CanTargetMe = true;
    bool m_AutoRetarget = true;

private:
    bool m_Active = true;
    bool m_ForceNextUpdate = false;
    /// Refused by the budget since its last full re-evaluation.
    bool m_Skipped = false;
    int m_TimeSlice = 0;

protected:
    Ref<CombatUnit> m_Unit;
    Ref<CombatUnit> m_Target;

private:
    std::vector<Weak<BaseTargetingBehaviour>> m_TargetingMe;
    int m_Targetable = 1;
    OrderedMap<int, float> m_BlackList;
    float m_BasePriority = 0;
    mutable std::string m_DebugString;
    /// Whether the running re-evaluation writes its scoring text: asked of the options once for all its candidates.
    bool m_LogsScores = false;
    /// The footings read during the running re-evaluation.
    struct LookFootings {
        bool Looking = false;
        bool HasMine = false;
        const CombatUnit* Candidate = nullptr;
        Footing Mine{};
        Footing Theirs{};
    };
    mutable LookFootings m_Look;

    static inline int s_Tokens = 0;
    static inline uint64_t s_AimEdition = 1;
    static inline uint64_t s_TargetEdition = 1;
};

/// A unit's main targeting: enemies within its perception, favouring the target it stands on and those that others
/// already attack.
class TargetingBehaviour : public BaseTargetingBehaviour {
    QUOR_TYPE(TargetingBehaviour);

public:
    static constexpr float CLEAR_STICKY_THRESHOLD = 0.5f;

    PriorityTargets& GetPriorities() { return m_Priorities; }
    float CalculateTargetPriority(const CombatUnit& unit) const override;

protected:
    void OnSetTarget(const Ref<CombatUnit>& target, const Ref<CombatUnit>& previous) override;
    bool CanTarget(const CombatUnit& unit) const override;
    bool TargetsOtherSidesOnly() const override { return true; }

    float m_PerceptionRadius = 100;
    float m_StationaryStickyTargetWeight = 10;
    float m_AlliesTargetWeight = 3;
    PriorityTargets m_Priorities;
    Vector3 m_TargetAquiredPosition{0};
};

/// A mob's targeting, which also prefers what is near.
class EnemyTargetingBehaviour : public TargetingBehaviour {
    QUOR_TYPE(EnemyTargetingBehaviour);

public:
    float CalculateTargetPriority(const CombatUnit& unit) const override;

private:
    float m_DistanceWeight = 1;
    float m_MaxDistance = 10;
};

/// The hero's targeting: it keeps its target while it stands still, and prefers mobs near where it is going and mobs
/// it can see.
class PlayerTargetingBehaviour : public TargetingBehaviour {
    QUOR_TYPE(PlayerTargetingBehaviour);

public:
    /// Targets the nearest enemy that lies in that direction, a unit vector, without drawing from the budget.
    void DodgeTarget(Vector3 direction);
    float CalculateTargetPriority(const CombatUnit& unit) const override;

protected:
    void Update() override;

private:
    Ref<SOMoveCollision> m_LOSCollision;
    float m_LOSWeight = 1;
    float m_PartialLOSWeight = 0.5f;
};
