/*
 * Sorts the hits the hero receives into the account battle's tallies: total healing, damage by
 * source, and healing by configured kind.
 */
#include "analytics/model/player_analytics_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_REGISTER(PlayerAnalyticsBehaviour::Source) {
    QUOR_FIELDS(AnalyticsHealingSource);
    QUOR_FIELD(HitProperty).Mark(engine::Required{});
}

QUOR_REGISTER(PlayerAnalyticsBehaviour) {
    QUOR_FIELDS(m_HealingSources);
}

void PlayerAnalyticsBehaviour::OnHit(HitInstance& hit) {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return;
    const float change = hit.ResultDeltaHealth();
    // A change of exactly 0 takes the damage path. There the giver's stats ID names the source,
    // then its scene object's name; with neither, no damage is recorded.
    if (change > 0) {
        battle->OnHealed(change);
    } else if (const Ref<AppliedStats> giverStats = hit.GiverStats()) {
        battle->OnPlayerDamaged(giverStats->ID(), change);
    } else if (const Ref<CombatUnit>& giver = hit.Giver()) {
        battle->OnPlayerDamaged(giver->GetSceneObject()->Name(), change);
    }
    // Whatever its sign, a hit of a listed kind counts under that kind.
    if (!hit.Info()) return;
    // The loop doesn't stop at a match, so a hit carrying two listed properties adds its full
    // change to both kinds.
    for (const Source& source : m_HealingSources) {
        if (source.HitProperty && hit.Info()->Properties().Contains(source.HitProperty))
            battle->TrackHealingBySource(source.AnalyticsHealingSource, change);
    }
}
