#include "engine/base/format.h"
#include "engine/host/scenario.h"
#include "engine/host/scenario_command.h"
#include "liveops/login/daily_login_reward_manager.h"

/// Waits until the day's turn is at least that many seconds away, through the turn if it is due sooner, so that the
/// stretch that follows has none: at the turn the hub fetches the new day's calendar, tasks and offers. How far away
/// it is depends on the hour by the server's clock at which the scenario runs.
class WaitDayTurnScenarioCommand : public engine::ScenarioCommand {
    /// The hub waits out the turn in frames this long while nothing is in flight.
    static constexpr float IdleFrameSeconds = 0.25f;

    void Check() const override { Number(0); }

    bool Step(engine::Scenario& scenario) override {
        const int64_t seconds = DailyLoginRewardManager::GetDayTimeRemaining();
        if (static_cast<float>(seconds) >= Number(0)) return true;
        // A turn due sooner comes within that time.
        scenario.AllowTime(Number(0));
        scenario.SetFrameSeconds(IdleFrameSeconds);
        return Waiting(Format("the day turns in {0} s", seconds));
    }
};

QUOR_SCENARIO_COMMAND(WaitDayTurnScenarioCommand, "wait-day-turn SECONDS");
