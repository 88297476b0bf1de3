#include <atomic>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_message.h"
#include "tutorial/engine/tutorial_player.h"
#include "tutorial/game/empty_step.h"
#include "tutorial/game/quor_tutorial_stages.h"

// The hub's first stage ends and gives its token, and the client is killed at step N after the grant, for every N: at
// a write of the store, or as the server's reply is on its way. After the relaunch the device and the server hold the
// token once, and a stage whose token the device had kept does not play again. Each launch is a forked process.
namespace {

using engine::Json;
using Fault = test::KillPoint;

constexpr const char* Token = "Key_Tutorial_Hub";

struct Trial {
    bool Strikes();

    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    std::atomic<bool> Given = false;
    std::atomic<bool> KeptAtKill = false;
    std::atomic<int> Plays = 0;
};

class StageLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        KillAtWrites();
        StartAndLogIn();
        Await(IsSettled);
        const auto stage = Cast<QuorTutorialStage>(test::BuildAsset("{ QuorTutorialStage: {} }", "Hub_Welcome"));
        test::SetField(*stage, "m_Steps",
                       std::vector<Ref<TutSuite::TutorialStep>>{
                           Cast<TutSuite::TutorialStep>(test::BuildAsset("{ EmptyStep: {} }", "Hub_Welcome_End"))});
        const TutSuite::TutorialManager::Stages stages{stage};
        Director::GetOrCreate<QuorTutorialManager>()->Initialize(&stages);
        TutSuite::Message::RegisterAction(TutSuite::Message::Type::GiveToken, Bind(this, &StageLaunch::OnGiven));
        TutSuite::Message::RegisterAction(TutSuite::Message::Type::TutorialStepStart, Bind(this, &StageLaunch::OnStep));
        const auto player = Director::GetOrCreate<QuorTutorialPlayer>();
        player->TryPlay();
        EngineTest::Step(2);
        Await([&player] { return !player->IsPlaying(); });
        Await(IsSettled);
        Report(Json::Object({{"device", QuorAccount::Inventory()->GetKeyQuantity(Token)}}));
    }

    /// Whether the device's store holds the token, as a relaunch would read it.
    static bool Kept() { return StoredCount(Token) > 0; }

private:
    void OnGiven(const TutSuite::GiveTokenData&) { m_Trial.Given = true; }
    void OnStep(const TutSuite::StepData&) { ++m_Trial.Plays; }
};

bool Trial::Strikes() {
    if (!Given || Steps++ != FaultyStep) return false;
    KeptAtKill = StageLaunch::Kept();
    return true;
}

class TutorialKillTest : public test::KillTrialTest<Trial, StageLaunch, testing::TestWithParam<Fault>> {
protected:
    TutorialKillTest() : KillTrialTest({}) { Backend().Control(R"({"newAccountItems": {"Key_Tutorial_Intro": 1}})"); }

    /// False when the stage's end was over before that step.
    bool PlayWithFaultAt(int step) {
        Trial& trial = MakeTrial(GetParam(), step);
        Json report;
        const bool played = PlayTrial(trial, report);
        SCOPED_TRACE(Concat("Killed at step ", step, " of ", trial.Steps.load(), "."));
        if (!played) return false;
        EXPECT_EQ(test::CountIn(test::ServerItems(Backend(), report), Token), 1) << "once on the server";
        EXPECT_EQ(report.At("device").AsInt64(), 1) << "once on the device";
        if (trial.KeptAtKill) EXPECT_EQ(trial.Plays, 1) << "a kept token's stage does not play again";
        return trial.Steps > step;
    }
};

TEST_P(TutorialKillTest, AStagesTokenIsHeldOnceAndItsStageIsOverWhereverTheClientIsKilled) {
    const int step = test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); });
    EXPECT_GE(step, 1) << "The end of the stage is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, TutorialKillTest,
                         testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush, Fault::KilledBeforeReply));

} // namespace
