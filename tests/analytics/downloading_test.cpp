/*
 * Drives background downloading through a scripted server that breaks off one reply, and compares
 * the start and finish events with what the download had to fetch.
 */
#include "analytics/telemetry/downloading_analytics.h"
#include "content/delivery_test.h"
#include "support/analytics.h"

namespace {

using test::SentEvents;
using DownloadingAnalyticsTest = DeliveryTest;

TEST_F(DownloadingAnalyticsTest, OnlyTheLastLoginsDownloadIsFinishedAndEachFailureCountsOnce) {
    test::StartAnalytics();
    Publish();
    Start();
    DownloadingAnalytics::Initialize();
    // This second call takes over from the first: two starts are expected, but the single finish
    // must carry the UUID of started[1].
    DownloadingAnalytics::Initialize();
    // Taken before stepping, since the second start event has to report this size.
    const uint64_t missing = ABMs::GetTotalDownloadSize();
    Step();
    m_Server.Enqueue({.Body = "broken off", .Failure = ScriptedServer::Fault::Cut});
    ABMs::SetBackgroundDownloadMode(ABM::BackgroundDownloadMode::AllBundles);
    ASSERT_TRUE(StepUntil([] { return !ABMs::IsDownloading(); }));
    ASSERT_TRUE(StepUntil([] { return !SentEvents("background_downloading_finished").empty(); }));
    // Nor does another download begin after it.
    StepFor(2);

    const auto started = SentEvents("background_downloading_started");
    const auto finished = SentEvents("background_downloading_finished");
    ASSERT_EQ(started.size(), 2u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(started[1].At("i32__total_download_size").Dump(), std::to_string(missing));
    EXPECT_EQ(finished[0].At("s__download_uuid"), started[1].At("s__download_uuid"));
    EXPECT_EQ(finished[0].At("i32__error_count").AsInt64(), 1);
}

} // namespace
