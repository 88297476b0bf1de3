#pragma once

#include <vector>

#include "combat/act/unit_params.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/hit_result.h"

class CombatUnit;
class HitInstance;
class SOHit;

/// A finished hit, offered to a unit's act trees: the hit reaction and the death take it.
class HitParams : public UnitParams {
public:
    HitParams(CombatUnit& unit, const HitInstance& hit);
    /// Copies what act trees read of the hit.
    void Initialize(const HitInstance& hit);
    /// Params that a unit keeps, beside their lifetime, whose counts tell whether anything else holds them: a hit
    /// that finds them held reads those counts and nothing of the params.
    struct Kept {
        Ref<HitParams> Params;
        const engine::detail::Lifetime* Counts = nullptr;
    };
    /// The params of a hit on the unit, among those in `kept`: a kept one that nothing else refers to, not even
    /// weakly, and that no node has sequenced (nobody can tell it from a new one), set up again; otherwise new ones,
    /// kept in place of the oldest once `KEPT` are.
    static const Ref<HitParams>& Reuse(std::vector<Kept>& kept, CombatUnit& unit, const HitInstance& hit);
    /// A unit hit by several shots in a frame queues their params until its trees' update.
    static constexpr size_t KEPT = 8;

    const HitLocation& GetHitLocation() const { return m_HitLocation; }
    const Ref<SOHit>& Hit() const { return m_Hit; }
    const Ref<CombatUnit>& Giver() const { return m_Giver; }
    float ResultDeltaHealth() const { return m_DeltaHealth; }
    int Results() const { return m_Results; }
    bool HasResult(HitResult result) const { return (m_Results & HitResultBit(result)) != 0; }
    bool HasResults(int mask) const { return (m_Results & mask) != 0; }
    Ref<CombatUnit> GetCombatUnit() const;

    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<HitParams>(*this); }

    HitLocation m_HitLocation;
    Ref<SOHit> m_Hit;
    Ref<CombatUnit> m_Giver;
    float m_DeltaHealth = 0;
    int m_Results = 0;
};
