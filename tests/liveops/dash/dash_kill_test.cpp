/*
 * Plays the same launch again after a kill, with a Trial that both processes share to tell them
 * apart. The first launch counts kills, completes a battle and waits, until Carry raises SIGKILL
 * on the chosen side of the request. The next launch finds Counted set, lets the repeat finish and
 * reports the confirmed progress and the pending delta as JSON for the test to check.
 */
#include <atomic>
#include <csignal>

#include "account/account_message.h"
#include "account/account_property_data.h"
#include "core/states/game_state_message.h"
#include "engine/base/format.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "support/kill_trial.h"

// Dash progress is counted and a battle completes, which sends it; the client is really killed before the update
// leaves or before its reply arrives. The relaunched client sends the same batch again, and the server counts the
// progress once.
namespace {

using engine::Json;

enum class Kill { BeforeRequest, BeforeReply };

// Counted has to outlast the killed process, since it sends the relaunch down the reporting path.
// Sending arms the kill in Carry.
struct Trial {
    Kill When;
    std::atomic<bool> Counted = false;
    std::atomic<bool> Sending = false;
};

class DashLaunch : public test::ForkedLaunch {
public:
    DashLaunch(Trial& trial, std::filesystem::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        // A killed launch leaves this set; without the reset, the relaunch would be killed at its
        // first request.
        m_Trial.Sending = false;
        StartAndLogIn();
        FeatureManager::Instance();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        const Ref<AccountDash> dash = QuorAccount::Dash();
        // Requests must be finished before the kill is armed, because Carry kills on whatever
        // request comes next, whichever command it holds.
        Await([&] { return dash->HasInfo() && IsSettled(); });
        if (!m_Trial.Counted.exchange(true)) return CountAndSend(*dash);
        // The unconfirmed batch goes again once the info is back.
        Await([&] { return IsSettled() && !dash->Info()->Daily->CurrentProgress.empty(); });
        // The repeat may start only after the info has arrived, so a second wait lets it finish
        // before the report.
        Await([&] { return IsSettled(); });
        Report(Json::Object({{"progress", Progress(*dash)}, {"pending", Pending(*dash)}}));
    }

private:
    /// Three kills of today's kill challenge.
    void CountAndSend(AccountDash& dash) {
        const auto kills = AccountPropertyDB::Get("Kills");
        for (int i = 0; i < 3; ++i) {
            AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                                  New<AccountMessage::PropertyUpdate>(kills, 1.0f, nullptr));
        }
        if (Pending(dash) != 3) throw engine::InvalidOperationException("The kills were not counted");
        m_Trial.Sending = true;
        BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>());
        // The condition never holds, which keeps the client running until Carry kills it.
        Await([] { return false; });
    }

    static Ref<DashChallengeData> KillChallenge(const AccountDash& dash) {
        for (const auto& challenge : dash.GetActiveDailyChallenges()) {
            if (challenge->PlayerProperty() == "Kills") return challenge;
        }
        throw engine::InvalidOperationException("Today has no kill challenge");
    }
    static int Pending(const AccountDash& dash) {
        int32_t delta = 0;
        dash.TryGetDelta(*KillChallenge(dash), delta);
        return delta;
    }
    // Returns -1 for a missing record, to tell it from a progress of 0.
    static int Progress(const AccountDash& dash) {
        Ref<DashInfo::DailyInfo::ProgressInfo> info;
        return dash.TryGetDailyProgressInfo(*KillChallenge(dash), info) ? info->Progress : -1;
    }

    // Killed before the base call, the server has seen nothing. Killed after it, the server has
    // replied but the client does not know, which is where a repeat could count twice.
    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        if (m_Trial.Sending && m_Trial.When == Kill::BeforeRequest) raise(SIGKILL);
        const ScriptedServer::Reply reply = ForkedLaunch::Carry(request);
        if (m_Trial.Sending && m_Trial.When == Kill::BeforeReply) raise(SIGKILL);
        return reply;
    }

    Trial& m_Trial;
};

class DashKillTest : public test::KillTrialTest<Trial, DashLaunch, testing::TestWithParam<Kill>> {
protected:
    DashKillTest() : KillTrialTest({}) {
        Backend().Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"FtTk_DailyDash":1}})");
    }
};

TEST_P(DashKillTest, ProgressSentAroundTheKillIsCountedOnce) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    // A batch counted twice would give 6 and a lost one 0.
    EXPECT_EQ(report.At("progress").AsInt64(), 3);
    EXPECT_EQ(report.At("pending").AsInt64(), 0);
}

INSTANTIATE_TEST_SUITE_P(, DashKillTest, testing::Values(Kill::BeforeRequest, Kill::BeforeReply),
                         [](const testing::TestParamInfo<Kill>& info) {
                             return std::string(info.param == Kill::BeforeRequest ? "KilledBeforeRequest"
                                                                                  : "KilledBeforeReply");
                         });

} // namespace
