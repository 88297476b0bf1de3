/*
 * Tests how log lines are collected into numbered pages and posted to a log host. The backlog
 * tests fill a backlog directly and read its pages; the HLogsTest cases launch the controller,
 * write through the engine's log and watch the scripted server's requests or the captured log
 * lines. Settings, filter and secrets are put in place before the launch and the logging that
 * depend on them.
 */
#include "analytics/telemetry/hlogs.h"

#include <gmock/gmock.h>

#include "analytics/telemetry/quor_hlog_controller.h"
#include "core/options/hlogs_debug_options.h"
#include "core/player_prefs.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/storage/settings.h"
#include "network/rpc/redaction.h"
#include "support/account_test.h"

namespace {

using engine::Json;
using engine::LogLevel;
using Harnvik::HLogBacklog;
using Harnvik::HLogs;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
namespace Log = engine::Log;

// Turns a page, a JSON array, into one type|message text per entry, so that a whole page can be
// compared at once.
std::vector<std::string> Lines(const std::string& page) {
    std::vector<std::string> lines;
    const Json entries = Json::Parse(page);
    for (const Json& entry : entries.Items())
        lines.push_back(Concat(entry.At("msgType").AsInt64(), "|", entry.At("msg").AsString()));
    return lines;
}

TEST(HLogBacklogTest, RepeatsAreFoldedAndLineNumbersRunOnAcrossPages) {
    HLogBacklog backlog;
    // The first of the five stays a line of its own and the other four fold into one marked x4, so
    // the error gets number 3. The next page goes on with 4.
    for (int i = 0; i < 5; ++i) backlog.Add(LogLevel::Warning, "again", 0);
    backlog.Add(LogLevel::Error, "broken", 0);
    EXPECT_THAT(Lines(backlog.TakePage()),
                ElementsAre("-4|1-1 again", "0|1-2 [DUPLICATE] x4 again", "-2|1-3 [ERROR] broken"));
    backlog.Add(LogLevel::Exception, "thrown", 0);
    EXPECT_THAT(Lines(backlog.TakePage()), ElementsAre("-3|2-4 [EXCEPTION] thrown"));
}

TEST(HLogBacklogTest, AFullBacklogDropsItsOldestLinesAndSaysHowMany) {
    HLogBacklog backlog;
    for (size_t i = 0; i < HLogBacklog::MaxLines + 7; ++i) backlog.Add(LogLevel::Info, Concat(i), 0);
    const auto lines = Lines(backlog.TakePage());
    ASSERT_EQ(lines.size(), HLogBacklog::MaxLines + 1);
    EXPECT_EQ(lines[0], "-4|1-7 [DROPPED] 7 lines");
    EXPECT_EQ(lines[1], "0|1-8 7");

    // Three lines of half the byte limit make one and a half times the limit, more than a page may
    // hold.
    for (const char c : {'a', 'b', 'c'}) backlog.Add(LogLevel::Info, std::string(HLogBacklog::MaxBytes / 2, c), 0);
    EXPECT_LE(backlog.TakePage().size(), HLogBacklog::MaxBytes);
}

class HLogsTest : public EngineTest {
protected:
    static void Launch(bool wasForcedOn) {
        PlayerPrefs::SetGlobalInt(QuorHLogController::HLOGS_FORCED_ON, wasForcedOn);
        Director::Create<QuorHLogController>();
        HLogs::Instance()->Initialize("1", "2", "debug", "local", "");
    }
    std::optional<std::string> Field(size_t request, const std::string& name) const {
        for (const std::string& field : engine::Split(m_Server.Requests().at(request).Body, '&')) {
            // Unescaping comes after the split, so an escaped & inside a value, as in a&b, does
            // not cut it short.
            if (field.starts_with(name + "=")) return engine::UnescapeUrl(field.substr(name.size() + 1));
        }
        return std::nullopt;
    }

    ScriptedServer m_Server;
};

TEST_F(HLogsTest, ARefusedPageIsRetriedWithTheAppDataWhileNewLinesWait) {
    engine::Settings::Set("endpoints", m_Server.Url());
    engine::Settings::Set("hlogsHost", m_Server.Url());
    m_Server.Enqueue({.Status = 500});
    m_Server.SetHandler([](const auto&) { return ScriptedServer::Reply{}; });
    // The second term lets the sender's own failure warning through, which the third request has
    // to carry.
    HLogsDebugOptions::HLogsFilter.SetString("Room, HLogs] Failed");
    RPC::RememberSecret("open-sesame");
    Launch(true);
    Log::Info("Room a&b open-sesame");
    Log::Info("filtered out");
    ASSERT_TRUE(StepUntil([&] { return m_Server.Requests().size() == 3; }));

    EXPECT_EQ(m_Server.Requests()[0].Path, "/hlogs/hlogs-save.php");
    EXPECT_THAT(Lines(*Field(0, "data")), ElementsAre("0|1-1 Room a&b <redacted>"));
    EXPECT_EQ(Field(1, "data"), Field(0, "data"));
    EXPECT_EQ(Json::Parse(Field(1, "appData").value()).At("buildEnv"), "local");
    EXPECT_THAT(Lines(*Field(2, "data")), ElementsAre(StartsWith("-4|2-2 [HLogs] Failed to send")));
    EXPECT_FALSE(Field(2, "appData"));
}

TEST_F(HLogsTest, WithoutAHostNothingIsSent) {
    Launch(true);
    Log::Error("broken");
    for (int frame = 0; frame < 5; ++frame) {
        Step(1, 1);
        EXPECT_FALSE(engine::Transfers::AnyInFlight());
    }
    EXPECT_THAT(TakeWarnings(), IsEmpty());
    EXPECT_THAT(TakeErrors(), ElementsAre(HLogs::Instance()->LastError()));
}

TEST_F(HLogsTest, ALoginWithoutTheKeySwitchesItAndTheInformationLinesOff) {
    Launch(true);
    EXPECT_TRUE(HLogs::IsEnabled());
    test::CreateAccount();
    Director::Get<QuorHLogController>()->StartLoading(GameState::Login, nullptr);
    EXPECT_FALSE(HLogs::IsEnabled());
    // The default of -1 differs from 0, so this proves that the value is stored and not just
    // missing.
    EXPECT_EQ(PlayerPrefs::GetGlobalInt(QuorHLogController::HLOGS_FORCED_ON, -1), 0);
    EXPECT_THAT(TakeInfos().back(), StartsWith("[HLogs] Enabled: False"));

    // Drops the warnings gathered so far, so the last check sees just the new one.
    TakeWarnings();
    Log::Info("silent");
    Log::Warning("heard");
    EXPECT_THAT(TakeInfos(), IsEmpty());
    EXPECT_THAT(TakeWarnings(), ElementsAre("heard"));
}

} // namespace
