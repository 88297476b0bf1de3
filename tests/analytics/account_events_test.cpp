/*
 * Checks the events around sessions, login and server errors as they reach the telemetry output.
 * The fixture starts analytics on top of the account setup and creates the consent manager. Its
 * helper then routes a session start and reads back the event that came of it. One test follows
 * the two session counters over repeated starts and a change of day. The other logs in a new
 * account, has a call refused, and searches the written events for the session ID and the
 * password.
 */
#include <gmock/gmock.h>

#include "account/server/login_response.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "core/player_prefs.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/device/telemetry.h"
#include "engine/scene/time.h"
#include "platform/consent/gdpr_manager.h"
#include "support/account_test.h"
#include "support/analytics.h"

namespace {

using engine::Json;
using test::SentEvents;
using testing::HasSubstr;
using testing::Not;

class AccountEventsTest : public AccountTest {
protected:
    void SetUp() override {
        test::StartAnalytics();
        Director::Create<GDPRManager>();
    }
    // Takes the newest event straight after routing, with no step in between, so the event must be
    // sent within the Route call. With no such event, back() would be called on an empty list.
    static Json StartGameSession() {
        AnalyticsMessage::Route(
            AnalyticsMessage::Type::SessionStart,
            AnalyticsMessage::StartSessionData("id", SessionTrigger::Push_Notification, "na", "na"));
        return SentEvents("game_session_started").back();
    }
};

TEST_F(AccountEventsTest, SessionsAreCountedInAllAndByDay) {
    test::CreateAccount({{"Cur_Soft", 70}});
    const auto counts = [](const Json& event) {
        return std::pair(event.At("i32__Global_Session_Number").AsInt64(),
                         event.At("i32__Day_Session_Number").AsInt64());
    };
    const Json first = StartGameSession();
    EXPECT_EQ(first.At("s__Session_Trigger"), "push_notification");
    EXPECT_EQ(first.At("i32__inv_sc"), 70);
    EXPECT_THAT(counts(first), testing::Pair(1, 0));
    // The day is kept in one form, whatever the device's language or region.
    EXPECT_THAT(PlayerPrefs::GetString(AnalyticsUtil::LAST_PLAYED_DATE_PREFS_KEY),
                testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}"));
    // The global number starts at 1 and the day number at 0, so the second session of a day reads
    // 2 and 1.
    EXPECT_THAT(counts(StartGameSession()), testing::Pair(2, 1));
    // Exactly 24 hours gives a new date at whatever hour the test runs, so the day number goes
    // back to 0 while the global one goes on to 3.
    engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::hours(24));
    EXPECT_THAT(counts(StartGameSession()), testing::Pair(3, 0));
}

TEST_F(AccountEventsTest, ANewAccountAndARefusedCallAreReportedWithoutTheirSecrets) {
    const auto login = test::MakeLogin();
    login->new_account = true;
    login->user.title_player_id = "title-7";
    LogIn(login);
    const Json created = SentEvents("account_created").at(0);
    EXPECT_EQ(created.At("s__UID"), "title-7");
    EXPECT_EQ(created.At("s__first_session"), "true");

    // The error text repeats the live session ID, so the search below would find it if the text
    // were reported unmasked.
    Answer(Concat(R"({"error_code":77,"error":"no session )", login->session.session_id, R"("})"));
    StartGameSession();
    ASSERT_TRUE(StepUntil([] { return !SentEvents("server_error_reported").empty(); }));
    TakeErrors();
    EXPECT_EQ(SentEvents("server_error_reported").at(0).At("i32__error_code"), 77);
    // Searches the raw file and not single attributes, so a leak in whichever event or key was
    // written would be found.
    const std::string sent = engine::ReadTextFile(engine::Telemetry::EventsFile());
    EXPECT_THAT(sent, Not(HasSubstr(login->session.session_id)));
    EXPECT_THAT(sent, Not(HasSubstr(login->user.password)));
}

} // namespace
