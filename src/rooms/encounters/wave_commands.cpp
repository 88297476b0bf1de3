#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "engine/base/format.h"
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

int LiveEnemies() {
    const auto units = CombatUnitManager::Get();
    if (!units) return 0;
    return static_cast<int>(std::ranges::count_if(units->GetUnitList(), [](const Ref<CombatUnit>& unit) {
        return unit && unit->GetTeam() == Team::TeamB && unit->GetHealth() && !unit->GetHealth()->IsDead();
    }));
}

/// Times the real length of each frame for so many seconds of play, and appends "frames N enemies FEWEST-MOST mean-ms
/// MEAN worst-ms WORST" to the file, with the number of living enemies. A headless run does not sleep between frames,
/// so a frame's length is the work it did. For figures that a person reads; a scenario asserts no time.
class FrameTimesCommand : public engine::ScenarioCommand {
    using Clock = std::chrono::steady_clock;

    void Check() const override { (void)Number(1); }

    bool Step(engine::Scenario& scenario) override {
        const auto now = Clock::now();
        const int enemies = LiveEnemies();
        if (m_Last) {
            const double milliseconds = std::chrono::duration<double, std::milli>(now - *m_Last).count();
            m_Total += milliseconds;
            m_Worst = std::max(m_Worst, milliseconds);
            ++m_Frames;
            m_FewestEnemies = std::min(m_FewestEnemies, enemies);
            m_MostEnemies = std::max(m_MostEnemies, enemies);
        }
        m_Last = now;
        scenario.AllowTime(Number(1) + 1);
        if (scenario.Elapsed() < Number(1) || m_Frames == 0) return Waiting("frames are being timed");
        std::ofstream(Argument(0), std::ios::app)
            << Format("frames {0} enemies {1}-{2} mean-ms {3:F2} worst-ms {4:F2}\n", m_Frames, m_FewestEnemies,
                      m_MostEnemies, m_Total / m_Frames, m_Worst);
        return true;
    }

    std::optional<Clock::time_point> m_Last;
    int m_Frames = 0;
    int m_FewestEnemies = 1 << 30;
    int m_MostEnemies = 0;
    double m_Total = 0;
    double m_Worst = 0;
};

} // namespace

QUOR_SCENARIO_COMMAND(KillWaveCommand, "kill-wave");
QUOR_SCENARIO_COMMAND(FrameTimesCommand, "frame-times FILE SECONDS");
