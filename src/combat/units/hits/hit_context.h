#pragma once

#include "combat/units/team.h"
#include "combat/units/unit_id_buffer.h"
#include "core/pools/object_pool.h"

class AppliedStats;
class CombatUnit;
class Projectile2;
class Trap;

/// Who gives a hit: the giver (which may be gone or absent, as for a trap without an owner), the giver's stats as
/// they were when the context was made, the giver's team, the projectile that carries the hit, and the units hit so
/// far. It is copied by value; each copy names the same stat set.
class HitContext {
public:
    HitContext() = default;
    HitContext(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam);
    /// Null stats throw.
    HitContext(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam,
               const UnitIDBuffer& hitList, const Ref<Projectile2>& projectile);
    /// The giver's own stats and current team.
    explicit HitContext(CombatUnit& giver);

    const Ref<CombatUnit>& Giver() const { return m_Giver; }
    const UnitIDBuffer& HitUnits() const { return m_HitUnits; }
    UnitIDBuffer& HitUnits() { return m_HitUnits; }
    Team GetTeam() const { return m_Team; }
    void SetTeam(Team team) { m_Team = team; }
    const Ref<Projectile2>& Projectile() const { return m_Projectile; }
    void SetProjectile(const Ref<Projectile2>& projectile) { m_Projectile = projectile; }
    /// Null for a default context.
    Ref<AppliedStats> GiverStats() const;
    int HitCount() const { return m_HitUnits.Count(); }
    /// True while the first unit is being hit.
    bool IsInitialHit() const { return HitCount() < 2; }
    void AddHitUnit(const CombatUnit& unit);

    /// Becomes what the constructor of the same arguments makes, but for the projectile, which it keeps: written in
    /// place, it visits the lifetimes of neither the projectile nor a giver that it names already. Null stats throw.
    void Refill(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam,
                const UnitIDBuffer& hitList);
    /// Becomes a default context in place, letting go of the giver, the projectile and the stats' record (which it
    /// does not dispose): for a pooled record that goes back to its pool.
    void Release();
    /// Returns the stats to their pool and forgets them; for the owner of a copy.
    void DisposeStats() { m_Stats.Dispose(); }
    /// With a copy of the stats, which the caller disposes, and no projectile; a context without stats gives one
    /// without.
    HitContext Copy() const;
    /// As `Copy`, with no units hit.
    HitContext Instantiate() const;

private:
    Ref<CombatUnit> m_Giver;
    UnitIDBuffer m_HitUnits;
    Team m_Team = Team::None;
    Ref<Projectile2> m_Projectile;
    PooledHandle<AppliedStats> m_Stats;
};
