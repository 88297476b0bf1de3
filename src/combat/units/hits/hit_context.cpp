#include "combat/units/hits/hit_context.h"

#include <stdexcept>

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"

HitContext::HitContext(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam)
    : m_Giver(giver), m_Team(giverTeam) {
    if (giverStats) m_Stats = giverStats;
}

HitContext::HitContext(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam,
                       const UnitIDBuffer& hitList, const Ref<Projectile2>& projectile)
    : m_Giver(giver), m_HitUnits(hitList), m_Team(giverTeam), m_Projectile(projectile) {
    if (!giverStats) throw std::invalid_argument("giverStats");
    m_Stats = giverStats;
}

HitContext::HitContext(CombatUnit& giver) : HitContext(&giver, giver.Stats(), giver.GetTeam()) {}

Ref<AppliedStats> HitContext::GiverStats() const {
    return m_Stats.PoolID() == PooledHandleBase::INVALID_ID ? nullptr : m_Stats.Instance();
}

void HitContext::AddHitUnit(const CombatUnit& unit) {
    m_HitUnits.Add(unit.GetID());
}

HitContext HitContext::Copy() const {
    const Ref<AppliedStats> stats = GiverStats();
    return HitContext(m_Giver, stats ? stats->Copy() : nullptr, m_Team, m_HitUnits, nullptr);
}

HitContext HitContext::Instantiate() const {
    HitContext copy = Copy();
    copy.m_HitUnits = {};
    return copy;
}
