/*
 * Drives the analytics directors through simulated frames and routed game messages, then compares
 * the durations and frame counts they report with the time that was passed. Time moves through the
 * Step calls, background spells through OnAppPause messages and loading progress through
 * OnStateChangeFinish messages. Results are read back from the sent events, from registered
 * listeners or from the directors themselves. Most expected numbers are sums of the seconds passed
 * above them, so a changed Pass call needs its totals changed as well.
 */
#include <gmock/gmock.h>

#include "analytics/model/analytics_message.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/downloading_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "analytics/telemetry/session_analytics.h"
#include "analytics/telemetry/technical_performance.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "support/allocations.h"
#include "support/analytics.h"
#include "support/engine_test.h"

namespace {

using engine::Json;
using test::SentEvents;
using Origin = BootflowAnalyticsDirector::Origin;
using Disabled = TechnicalPerformanceDirector::Disabled;
using testing::ElementsAre;
using testing::IsEmpty;

class TimingsTest : public EngineTest {
protected:
    // Passes the whole time as one frame, so Pass(10) reaches the directors as a single ten-second
    // delta and not as many short ones.
    static void Pass(float seconds) { Step(1, seconds); }
    static void Pause(bool paused) {
        GameStateMessage::Route(GameStateMessage::Type::OnAppPause, New<GameStateMessage::Pause>(paused));
    }
    static void Enter(GameState state) {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(state, GameState::None, nullptr));
    }
    template <class Record, class Handler>
    static void Listen(AnalyticsMessage::Type kind, Handler handler) {
        AnalyticsMessage::RegisterAction(kind, AnalyticsMessage::Message<Record>(handler));
    }
    // Clears earlier samples and lifts the game state's hold on measuring by hand, so that a test
    // need not enter a state first. The two frames run before the director is handed out.
    static Ref<TechnicalPerformanceDirector> StartMeasuring() {
        const auto performance = Director::GetOrCreate<TechnicalPerformanceDirector>();
        performance->Clear(true);
        performance->SetDisabled(Disabled::GameState, false);
        Step(2);
        return performance;
    }
};

TEST_F(TimingsTest, BootStepsReportTheirOwnAndTheWholeDuration) {
    test::StartAnalytics();
    BootflowAnalyticsDirector::Instance()->SetOrigin(Origin::Hotfix, true);
    // With false the origin does not replace the one already set, which is why the events below
    // still say hotfix.
    BootflowAnalyticsDirector::Instance()->SetOrigin(Origin::Other, false);
    // This step ends before the process has started and leaves no event of its own among the three
    // expected.
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_ADS);
    BootstrapAnalytics::TryStartProcess();
    Pass(0.5f);
    // An unknown name sends nothing and does not restart the step clock: the consent step right
    // after it still reports the full 500 ms.
    BootstrapAnalytics::EndStep("unknown");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_GDPR_CONSENT);
    Pass(0.25f);
    BootflowAnalyticsDirector::Instance()->OnBootflowEnd();

    std::vector<std::string> steps;
    for (const Json& step : SentEvents("bootstrap_step_reached")) {
        EXPECT_EQ(step.At("s__bootstrap_origin"), "hotfix");
        steps.push_back(Concat(step.At("i32__step_number").AsInt64(), " ", step.At("i32__step_duration").AsInt64(), " ",
                               step.At("i32__bootstrap_duration").AsInt64()));
    }
    // Each entry is step number, step duration and whole duration in milliseconds. The step
    // durations add up to the whole one: 500 + 250 = 750.
    EXPECT_THAT(steps, ElementsAre("0 0 0", "4 500 500", "21 250 750"));
    EXPECT_FALSE(BootstrapAnalytics::Started());
}

TEST_F(TimingsTest, ABootIsSampledUnlessItIsTheFirstOrFollowsAnError) {
    const auto bootflow = BootflowAnalyticsDirector::Instance();
    const int32_t drawn = bootflow->GetSamplingNumber();
    // An ordinary launch is reported only when the drawn number lies below the threshold, so drawn
    // + 1 lets it through and drawn itself does not. The first launch and an error are reported
    // with the threshold at 1. The refused case must stay last, because the checks after the loop
    // start a boot with the origin and threshold it leaves behind.
    const std::tuple<Origin, int32_t, bool> cases[] = {{Origin::AppLaunch, drawn + 1, true},
                                                       {Origin::FirstAppLaunch, 1, true},
                                                       {Origin::Error, 1, true},
                                                       {Origin::AppLaunch, drawn, false}};
    for (const auto& [origin, threshold, isReported] : cases) {
        bootflow->SetOrigin(origin, true);
        PlayerPrefs::SetInt(BootflowAnalyticsDirector::PP_BOOTSTRAP_ANALYTICS_THRESHOLD, threshold);
        EXPECT_EQ(bootflow->IsBootstrapLoggingNeeded(), isReported);
    }
    BootstrapAnalytics::TryStartProcess();
    EXPECT_TRUE(BootstrapAnalytics::FailedAnalyticsThreshold());
    EXPECT_FALSE(BootstrapAnalytics::Started());
}

TEST_F(TimingsTest, LoadingLeavesOutTheTimeInTheBackgroundAndAtTheSplash) {
    QuorDebugOptions::LogsAnalytics.Set();
    test::StartAnalytics();
    const auto loading = LoadingAnalyticsDirector::Instance();
    // The second login expects the same figures as the first, which proves that timers and
    // background time start again from zero.
    for (size_t login = 0; login < 2; ++login) {
        loading->TryStart();
        loading->StartLoadingTimer(LoadingTimeKey::Splash);
        loading->StartLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);
        Pass(1);
        Pause(true);
        Pass(10);
        // The splash timer ends while the app is still paused, so the running pause has to be
        // taken off as well: 11 seconds since its start less 10 in the background leave 1.
        loading->EndLoadingTimer(LoadingTimeKey::Splash);
        Pause(false);
        Pass(2);
        loading->EndLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);
        // Reaching the login state does not finish the loading; the 4 seconds after it still
        // count, and the report comes with the main menu.
        Enter(GameState::Login);
        Pass(4);
        Enter(GameState::MainMenu);
        Step(2);

        ASSERT_EQ(SentEvents("loading_analytics_finished").size(), login + 1);
        const Json report = SentEvents("loading_analytics_finished").back();
        // The whole duration is 1 + 10 + 2 + 4 = 17. The login request spans 13 of these seconds,
        // less 10 in the background. The real duration leaves out both background and splash: 17 -
        // 10 - 1 = 6.
        const std::pair<const char*, double> seconds[] = {{"f__duration", 17},
                                                          {"f__defocus", 10},
                                                          {"f__splash", 1},
                                                          {"f__server_calls_login_request", 3},
                                                          {"f__real_duration", 6}};
        for (const auto& [key, expected] : seconds) EXPECT_NEAR(report.At(key).AsDouble(), expected, 1e-3) << key;
        // A timer that was not started is missing from the report instead of being sent as zero.
        EXPECT_FALSE(report.Find("f__dev_start_menu"));
    }
}

TEST_F(TimingsTest, ASessionOutlastsFiveMinutesInTheBackgroundButNoMore) {
    // Shared with the handlers by value, so the list lives as long as a registered handler does,
    // even past the end of this test.
    const auto heard = std::make_shared<std::vector<std::string>>();
    Listen<AnalyticsMessage::StartSessionData>(AnalyticsMessage::Type::SessionStart,
                                               [heard](const auto& start) { heard->push_back(start.SessionTrigger); });
    Listen<AnalyticsMessage::EndSessionData>(AnalyticsMessage::Type::SessionEnd, [heard](const auto& end) {
        heard->push_back(Concat("end ", end.EndType, " ", end.LastRecordedDuration));
    });
    const auto sessions = SessionAnalyticsDirector::Instance();
    sessions->StartGameSession(SessionTrigger::Launch);
    const std::string first = sessions->SessionID();
    EXPECT_THAT(*heard, IsEmpty());
    // The session is announced when the boot ends, not when it starts. A second boot end must not
    // announce it again, hence a single "launch" below.
    for (int boot = 0; boot < 2; ++boot)
        AnalyticsMessage::Route(AnalyticsMessage::Type::BootstrapEnd, NullMessageData::Empty);

    // Exactly 300 seconds away keep the session, which the ID check at the start of the second
    // round confirms; 301 seconds end it.
    for (const float away : {300.0f, 301.0f}) {
        EXPECT_EQ(sessions->SessionID(), first);
        Pass(20);
        Pause(true);
        Pass(away);
        Pause(false);
    }
    EXPECT_NE(sessions->SessionID(), first);
    // The ended session lasted 20 + 300 + 20 = 340 seconds. The final 301 seconds away belong to
    // neither session's recorded length.
    EXPECT_THAT(*heard, ElementsAre("launch", "end background 340", "background"));
}

TEST_F(TimingsTest, FramesAreSpreadOverSamplePeriods) {
    // Each case fills one second and must give three samples in one slot, even when that second is
    // a single frame. 45 frames a second are counted in slot 30.
    const struct {
        int Frames;
        float SecondsEach;
        size_t Slot;
    } cases[] = {{1, 1, 1}, {20, 0.05f, 20}, {45, 1.0f / 45, 30}};
    const auto performance = StartMeasuring();
    for (const auto& [frames, secondsEach, slot] : cases) {
        performance->Clear(false);
        Step(frames, secondsEach);
        TechnicalPerformanceDirector::Histogram expected{};
        expected[slot] = 3;
        EXPECT_EQ(performance->Record(), expected);
    }
    const auto before = performance->PersistentRecord();
    Pause(true);
    Pass(5);
    Pause(false);
    // The first frame after the pause is left out too, so this long one must not show up as a very
    // low frame rate.
    Pass(5);
    EXPECT_EQ(performance->PersistentRecord(), before);
}

TEST_F(TimingsTest, FrameStatisticsCountNoiseAndAreZeroWithoutFrames) {
    TechnicalPerformanceAnalytics statistics;
    statistics.Setup(DataBin::Create<TechnicalPerformanceData>("Tier"));
    const auto report = [&] {
        AnalyticAttributes attributes;
        statistics.AddAnalytics(attributes);
        std::vector<double> values;
        for (const auto& [key, value] : attributes) values.push_back(value.ToJson().AsDouble());
        return values;
    };
    // The first two values are there before any frame has been seen; the rest must be plain zeros
    // and not the result of a division by no frames.
    EXPECT_THAT(report(), ElementsAre(37, 0.5, 0, 0, 0, 0, 0, 0));
    for (const float seconds : {0.037f, 0.03125f, 0.0625f}) statistics.Update(seconds);
    // The mean is (37 + 31.25 + 62.5) / 3 = 43.58 ms and the longest frame is 62.5 ms. ElementsAre
    // compares exactly, so the values must already be cut to two decimals.
    EXPECT_THAT(report(), ElementsAre(37, 0.5, 3, 1, 1, 43.58, 46.87, 62.5));
    // Two of the three frames make 66.67 percent, and the fraction is dropped.
    EXPECT_EQ(statistics.GetRecord(30).NoisePercent, 66);
}

TEST_F(TimingsTest, IdleFramesAllocateNothing) {
    test::StartAnalytics();
    LoadingAnalyticsDirector::Instance()->TryStart();
    DownloadingAnalytics::Initialize();
    Enter(GameState::MainMenu);
    StartMeasuring();
    StepFor(1);
    // Counting starts only after a second of warm-up, so buffers and events created on the way
    // into the main menu are not held against the idle frames.
    const AllocationCounter allocations;
    Step(300);
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace
