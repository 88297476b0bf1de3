#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "engine/host/scenario.h"
#include "rooms/encounters/wave_controller.h"

namespace {

/// Waits until a wave has ended its spawning, then kills every living enemy, as the hero would.
class KillWaveCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const auto waves = Director::Get<Rooms::WaveController>();
        if (!waves || waves->CurrentWave() < 1) return Waiting("no wave has started");
        if (waves->IsWaveSpawning()) return Waiting("the wave is still spawning");
        const auto units = CombatUnitManager::Get();
        if (!units) return Waiting("there is no unit registry");
        for (const Ref<CombatUnit>& unit : std::vector(units->GetUnitList())) {
            if (!unit || unit->GetTeam() != Team::TeamB) continue;
            const auto& health = unit->GetHealth();
            if (!health || health->IsDead()) continue;
            float delta = 0;
            health->HealthChanged(-(health->GetCurrentHealth() + health->GetArmour() + 1), true, delta, nullptr);
        }
        return true;
    }
};

} // namespace

QUOR_SCENARIO_COMMAND(KillWaveCommand, "kill-wave");
