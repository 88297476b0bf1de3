/*
 * Alters projectiles in two ways: a stat modifier goes onto a projectile's own stats when it
 * spawns, and a trigger is offered through the list that AddTriggers fills. Trigger copies
 * circulate: AddTriggers takes one from m_FreeCopies or makes one, ReleaseTrigger puts it back,
 * and OnTerminate destroys those in the pool at that moment.
 */
#include "combat/abilities/upgrades/projectile_upgrades.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

#include "combat/projectiles/projectile2.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SOAbilityModifyProjectileStat) {
    QUOR_FIELDS(m_ModifierValue, m_Modifier, m_Stat, m_AllowedSpawnSources);
}
QUOR_REGISTER(SOAbilityModifyProjectileStatIfBounced) {
    QUOR_FIELDS(m_RequiredBounceCount);
}
QUOR_REGISTER(SOAbilityProjectileTrigger) {
    QUOR_FIELDS(m_RequireProperties, m_ProjectileProperties, m_TriggerPriority, m_Trigger);
}

void SOAbilityModifyProjectileStat::OnProjectileSpawned(Projectile2& projectile,
                                                        const Ref<SOProjectileSpawnSource>& spawnSource) {
    // The default list holds a single null entry, so a null spawn source matches it; an empty list
    // matches nothing.
    if (!m_Stat || std::ranges::find(m_AllowedSpawnSources, spawnSource) == m_AllowedSpawnSources.end()) return;
    const Ref<AppliedStats> stats = projectile.Stats();
    if (!stats || !Qualifies(projectile)) return;
    stats->ModifyStat(*m_Stat, m_Modifier, m_ModifierValue.GetValue(stats), AppliedStatMod::ModSource::Ability);
}

bool SOAbilityModifyProjectileStatIfBounced::Qualifies(Projectile2& projectile) const {
    const auto& counts = projectile.Context().BouncesCount;
    // Sums the counts of all bounce kinds: 2 of one and 1 of another give 3, which meets a
    // required count of up to 3.
    const int bounces =
        std::accumulate(counts.begin(), counts.end(), 0, [](int sum, const auto& entry) { return sum + entry.second; });
    return bounces >= m_RequiredBounceCount;
}

void SOAbilityProjectileTrigger::AddTriggers(Projectile2& projectile, std::vector<Entry>& list) {
    if (!m_Trigger.Trigger()) return;
    if (!ProjectileFilter::Passes(m_RequireProperties, projectile.Properties(), m_ProjectileProperties)) return;
    // Tested before the pool is touched, so a repeated call for the same list uses up no copy.
    if (ProjectileFilter::HasEntryFrom(list, GetInstanceID())) return;
    if (m_FreeCopies.empty()) {
        list.emplace_back(this, std::make_unique<ProjectileTrigger::TriggerForList>(m_Trigger.Instatiate()));
        return;
    }
    // The move leaves an empty pointer at the back of the pool, which the pop must remove before
    // the next call looks there.
    list.emplace_back(this, std::move(m_FreeCopies.back()));
    m_FreeCopies.pop_back();
}

void SOAbilityProjectileTrigger::ReleaseTrigger(Copy&& entry) {
    if (!entry || !entry->Trigger()) return;
    m_FreeCopies.push_back(std::move(entry));
}

void SOAbilityProjectileTrigger::OnTerminate() {
    // The exchange empties the member first, so the loop runs over a list that nothing else can
    // change.
    for (const Copy& copy : std::exchange(m_FreeCopies, {})) copy->DestroyInstance();
}
