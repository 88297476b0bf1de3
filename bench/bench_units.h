#pragma once

#include <string>

#include "combat/enemies/mob_data.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "engine/scene/scene_object.h"

namespace bench {

/// A registered unit of that class, with a mob row of its name, that health, a hit reaction and, when asked, an enemy
/// targeting. It is in no registry, so it thinks only when a benchmark asks it to.
template <class TUnit>
Ref<CombatUnit> MakeUnit(const std::string& name, int id, Team team, float health, bool targeting = true) {
    const auto object = engine::SceneObject::Create(name);
    const Ref<TUnit> unit = object->AddComponent<TUnit>();
    if (targeting) object->AddComponent<EnemyTargetingBehaviour>();
    object->AddComponent<HealthBehaviour>();
    object->AddComponent<HitReactionBehaviour>();
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(health)}};
    unit->Register(id, DataBin::Create<MobData>(name), AppliedStats::Create(name, core, {}), team, -1);
    return unit;
}

} // namespace bench
