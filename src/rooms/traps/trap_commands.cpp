#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/host/scenario.h"

namespace {

/// The hero's health, or none while there is no hero.
HealthBehaviour* HeroHealth() {
    const auto units = CombatUnitManager::Get();
    const Ref<CombatUnit> hero = units ? units->GetMainPlayer() : nullptr;
    return hero ? hero->GetHealth().Get() : nullptr;
}

/// Waits until the hero has lost health, as a trap or a shot takes it.
class WaitHeroHurtCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const HealthBehaviour* health = HeroHealth();
        if (!health) return Waiting("there is no hero");
        if (health->GetCurrentHealth() >= health->GetMaxHealth()) return Waiting("the hero is unhurt");
        return true;
    }
};

/// Fails unless the hero keeps at least that share of her maximum health, such as 0.5 for a half.
class ExpectHeroHealthCommand : public engine::ScenarioCommand {
    void Check() const override { (void)Number(0); }

    bool Step(engine::Scenario&) override {
        const HealthBehaviour* health = HeroHealth();
        if (!health) return Waiting("there is no hero");
        const float current = health->GetCurrentHealth();
        const float maximum = health->GetMaxHealth();
        if (current < Number(0) * maximum)
            throw engine::InvalidOperationException(
                Format("the hero has {0} of her {1} health, less than {2} of it", current, maximum, Argument(0)));
        return true;
    }
};

} // namespace

QUOR_SCENARIO_COMMAND(WaitHeroHurtCommand, "wait-hero-hurt");
QUOR_SCENARIO_COMMAND(ExpectHeroHealthCommand, "expect-hero-health SHARE");
