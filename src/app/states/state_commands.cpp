#include <algorithm>

#include "app/loading/splash_screen_player.h"
#include "app/login/super_login_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/states/game_state_message.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/host/scenario.h"

namespace {

/// What keeps a state from being reached, or nothing.
std::string ObstacleTo(GameState wanted) {
    const GameState state = GameStateManager::GetGameState();
    if (state != wanted) return Concat("the state is ", state);
    if (!GameStateManager::IsInGame()) return {};
    if (!GameStateManager::IsStateChangeComplete()) return "its transition has not ended";
    return SplashScreenPlayer::IsPlaying() ? "the loading screen still covers it" : "";
}

Ref<SuperLoginStateTransition::Context> LoginOfKind(const std::string& kind) {
    if (kind != "hotfix" && kind != "plain") throw engine::FormatException("a login is hotfix or plain");
    return New<SuperLoginStateTransition::Context>(kind == "hotfix");
}

} // namespace

/// Waits until a game state is reached and uncovered. A state before the game, which always leads on to another, is
/// reached as soon as its transition begins.
class WaitStateCommand : public engine::ScenarioCommand {
    void Check() const override { Wanted(); }

    bool Step(engine::Scenario&) override {
        std::string obstacle = ObstacleTo(Wanted());
        return obstacle.empty() || Waiting(std::move(obstacle));
    }

    GameState Wanted() const {
        GameState state{};
        if (!TryParseEnum(Argument(0), state)) throw engine::FormatException(Argument(0) + " is no game state");
        return state;
    }
};

/// Requests a login, with or without a hotfix.
class LoginCommand : public engine::ScenarioCommand {
    void Check() const override { LoginOfKind(Argument(0)); }

    bool Step(engine::Scenario&) override {
        GameStateManager::RequestState(GameState::Login, LoginOfKind(Argument(0)));
        return true;
    }
};

/// Goes from the hub to the login and back, and fails if a class has more live objects after the last trip than it
/// had after the first. The time-out is for each trip.
class RoundTripsCommand : public engine::ScenarioCommand {
    static constexpr double SettleSeconds = 2;
    /// The hub settles in frames this long, where nothing is in flight: the same time in a sixth of the frames.
    static constexpr float SettleFrameSeconds = 0.1f;

    void Check() const override {
        if (Number(0) < 2) throw engine::FormatException("it takes two trips to compare");
        LoginOfKind(Argument(1));
    }

    bool Step(engine::Scenario& scenario) override {
        if (std::string obstacle = ObstacleTo(GameState::MainMenu); !obstacle.empty()) {
            m_LastAway = scenario.Elapsed();
            scenario.SetFrameSeconds(0);
            return Waiting(Concat("in trip ", m_Trips, ", ", obstacle));
        }
        if (scenario.Elapsed() < m_LastAway + SettleSeconds) {
            scenario.SetFrameSeconds(SettleFrameSeconds);
            return false;
        }
        scenario.SetFrameSeconds(0);

        if (m_Trips == 1) m_First = engine::CountLiveObjects();
        if (static_cast<float>(m_Trips) >= Number(0)) {
            RequireNoGrowth();
            return true;
        }
        ++m_Trips;
        m_LastAway = scenario.Elapsed();
        scenario.AllowTime(static_cast<float>(m_LastAway));
        GameStateManager::RequestState(GameState::Login, LoginOfKind(Argument(1)));
        return false;
    }

    void RequireNoGrowth() {
        std::string growth;
        for (const auto& [name, count] : engine::CountLiveObjects()) {
            if (count > m_First[name]) growth += Concat("\n  ", name, ": ", m_First[name], " to ", count);
        }
        if (!growth.empty()) throw engine::Exception("objects were left behind:" + growth);
    }

    int m_Trips = 0;
    double m_LastAway = 0;
    std::map<std::string, int> m_First;
};

/// Waits until the game has begun these states one right after another, counted from the first time that a command
/// of this kind was stepped. A state that a change never began, such as one that was taken elsewhere, is not counted.
class WaitStatesCommand : public engine::ScenarioCommand {
    void Check() const override { Wanted(); }

    bool Step(engine::Scenario&) override {
        if (!std::exchange(s_Recording, true))
            GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart, &Record);
        const std::vector<GameState> wanted = Wanted();
        if (std::ranges::search(Begun(), wanted).begin() != Begun().end()) return true;
        std::string begun;
        for (const GameState state : Begun()) begun += Concat(begun.empty() ? "" : " ", state);
        return Waiting(Concat("the states begun are [", begun, "]"));
    }

    std::vector<GameState> Wanted() const {
        std::vector<GameState> states;
        for (const std::string& name : engine::Split(Argument(0), ' ', engine::SplitOptions::RemoveEmpty)) {
            GameState state{};
            if (!TryParseEnum(name, state)) throw engine::FormatException(name + " is no game state");
            states.push_back(state);
        }
        return states;
    }

    static void Record(const GameStateMessage::StateChange& change) { Begun().push_back(change.State); }
    static std::vector<GameState>& Begun() {
        static std::vector<GameState> begun;
        return begun;
    }

    static inline bool s_Recording = false;
};

QUOR_SCENARIO_COMMAND(WaitStateCommand, "wait-state NAME");
QUOR_SCENARIO_COMMAND(WaitStatesCommand, "wait-states NAMES...");
QUOR_SCENARIO_COMMAND(LoginCommand, "login hotfix|plain");
QUOR_SCENARIO_COMMAND(RoundTripsCommand, "round-trips COUNT hotfix|plain");
