#pragma once

#include <string>

#include "combat/enemies/mob_data.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace bench {

/// Gives a unit that is not registered yet its model, as the unit manager's spawn does: a child that carries the
/// model's capsule, from which the unit's collider state takes its size and makes its hit box. The capsule is the
/// size that a unit without one is given (radius 0.5, height 2), which the peers give their units too.
inline void AssignModel(CombatUnit& unit) {
    constexpr float Radius = 0.5f;
    constexpr float Height = 2;
    const auto model = engine::SceneObject::Create(unit.GetSceneObject()->Name() + "Model");
    const Ref<engine::CapsuleCollider> capsule = model->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(Radius);
    capsule->SetHeight(Height);
    capsule->SetCenter(engine::Axis::Up * (Height / 2));
    unit.AssignModel(model->AddComponent<UnitModelBehaviour>());
}

/// A unit of that class with its model, health, a hit reaction and, when asked, an enemy targeting, not registered
/// yet, so that a benchmark may give it more parts first.
template <class TUnit>
Ref<CombatUnit> NewUnit(const std::string& name, bool targeting = true) {
    const auto object = engine::SceneObject::Create(name);
    const Ref<TUnit> unit = object->AddComponent<TUnit>();
    if (targeting) object->AddComponent<EnemyTargetingBehaviour>();
    object->AddComponent<HealthBehaviour>();
    object->AddComponent<HitReactionBehaviour>();
    AssignModel(*unit);
    return unit;
}

/// Registers the unit with a mob row of its name and that health.
inline void Register(CombatUnit& unit, int id, Team team, float health) {
    const std::string& name = unit.GetSceneObject()->Name();
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(health)}};
    unit.Register(id, DataBin::Create<MobData>(name), AppliedStats::Create(name, core, {}), team, -1);
}

/// A registered unit of that class, as `NewUnit` makes it. It is in no registry, so it thinks only when a benchmark
/// asks it to.
template <class TUnit>
Ref<CombatUnit> MakeUnit(const std::string& name, int id, Team team, float health, bool targeting = true) {
    const Ref<CombatUnit> unit = NewUnit<TUnit>(name, targeting);
    Register(*unit, id, team, health);
    return unit;
}

} // namespace bench
