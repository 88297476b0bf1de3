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

void HitContext::Refill(const Ref<CombatUnit>& giver, const Ref<AppliedStats>& giverStats, Team giverTeam,
                        const UnitIDBuffer& hitList) {
    if (!giverStats) throw std::invalid_argument("giverStats");
    // A clone mostly flies for the shooter of its last flight: the same reference, assigned again, would still visit
    // the counts of both.
    if (m_Giver != giver) m_Giver = giver;
    m_HitUnits = hitList;
    m_Team = giverTeam;
    m_Stats = giverStats;
}

HitContext::HitContext(CombatUnit& giver) : HitContext(&giver, giver.Stats(), giver.GetTeam()) {}

Ref<AppliedStats> HitContext::GiverStats() const {
    return m_Stats.PoolID() == PooledHandleBase::INVALID_ID ? nullptr : m_Stats.Instance();
}

void HitContext::Release() {
    m_Giver = nullptr;
    m_HitUnits = {};
    m_Team = Team::None;
    m_Projectile = nullptr;
    m_Stats = PooledHandle<AppliedStats>();
}

void HitContext::AddHitUnit(const CombatUnit& unit) {
    m_HitUnits.Add(unit.GetID());
}

HitContext HitContext::Copy() const {
    const Ref<AppliedStats> stats = GiverStats();
    // A context made with no stats, as a room item's shot has, copies to one without stats: the full form would take
    // the missing stats for a caller's mistake and throw mid-flight.
    if (!stats) {
        HitContext copy(m_Giver, nullptr, m_Team);
        copy.m_HitUnits = m_HitUnits;
        return copy;
    }
    return HitContext(m_Giver, stats->Copy(), m_Team, m_HitUnits, nullptr);
}

HitContext HitContext::Instantiate() const {
    HitContext copy = Copy();
    copy.m_HitUnits = {};
    return copy;
}
