#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/host/scenario.h"

namespace {

/// Waits until the hero has lost health, as a trap or a shot takes it.
class WaitHeroHurtCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const auto units = CombatUnitManager::Get();
        const Ref<CombatUnit> hero = units ? units->GetMainPlayer() : nullptr;
        if (!hero || !hero->GetHealth()) return Waiting("there is no hero");
        const auto& health = hero->GetHealth();
        if (health->GetCurrentHealth() >= health->GetMaxHealth()) return Waiting("the hero is unhurt");
        return true;
    }
};

} // namespace

QUOR_SCENARIO_COMMAND(WaitHeroHurtCommand, "wait-hero-hurt");
