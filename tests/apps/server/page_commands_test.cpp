/*
 * Runs one table of development commands against two kinds of server. On the plain one each
 * command must come back with the refusal that names it; on the development one each must succeed,
 * and the row's own check then looks at the effect. One account goes through the whole table in
 * order, so a row may build on what earlier rows left behind, as the event commands do.
 */
#include <functional>

#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

// Every development command that the cheat pages send: a server started for players refuses each of them, and a
// development server does what the page asks.
namespace {

using engine::Json;

// One row of the table. The payload is JSON text that is parsed when the command is sent, and
// Effect is called only on the development server, after the reply proved to hold no error.
struct PageCommand {
    const char* Name;
    const char* Payload;
    /// What the reply's payload, or the account's next login, shows of the command's effect.
    std::function<void(const Json& reply, BackendClient& player)> Effect;
};

// Asks the server anew, for commands whose own reply is not what the check relies on.
Json EventState(BackendClient& player) {
    return player.Send("event.get_state").At("payload").At("events");
}

// The order matters: Cheat_Harvest is scheduled first, then gets an exchange timer, is expired,
// and is removed last. Moving the removal up would take away the event that the rows after it
// name.
const PageCommand Commands[] = {
    {"dev.cheat_add_event", R"({"event_id":"Cheat_Harvest","pre_date":-20,"sdt":-10,"edt":3600,"post_date":7200})",
     [](const Json& reply, BackendClient&) {
         EXPECT_EQ(reply.At("message").AsString(), "event has been successfully scheduled");
         EXPECT_NE(reply.At("events").Find("Cheat_Harvest"), nullptr);
     }},
    {"dev.set_event_exchange_timer", R"({"event_id":"Cheat_Harvest","component_id":"EvEx_Harvest","frequency":0})",
     [](const Json& reply, BackendClient&) {
         // A frequency below 1 becomes 1.
         EXPECT_EQ(reply.At("dev_modes").At("event_exchange").AsInt64(), 1);
     }},
    {"dev.expire_event", R"({"event_id":"Cheat_Harvest"})",
     [](const Json&, BackendClient& player) {
         // The event has to be still listed here, in its ending state; only the next command makes
         // it disappear.
         EXPECT_EQ(EventState(player).At("Cheat_Harvest").At("state").AsString(), "ends");
     }},
    {"dev.remove_events", R"({"event_ids":["Cheat_Harvest"]})",
     [](const Json&, BackendClient& player) { EXPECT_EQ(EventState(player).Find("Cheat_Harvest"), nullptr); }},
    {"dev.reset_task", R"({"task_id":"Daily"})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.At("tasks").Find("Daily"), nullptr); }},
    {"dev.reset_achievement", "{}", [](const Json& reply, BackendClient&) { EXPECT_TRUE(reply.IsObject()); }},
    {"dev.store_pass_requirements", R"({"store_item_ids":["Shop_Starter"]})",
     [](const Json& reply, BackendClient&) {
         EXPECT_TRUE(reply.At("store_items").At("Shop_Starter").At("reqs_met").AsBool());
     }},
    {"dev.reset_store_items", "{}",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.At("store_items").Find("Shop_Starter"), nullptr); }},
    {"dev.login_reward_progress", R"({"days":-1})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("login_reward_info"), nullptr); }},
    {"dev.set_login_reward_calendar", R"({"calendar_id":"7DaysCalendar","start_day":1})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("login_reward_info"), nullptr); }},
    {"dev.set_workshop_cycle", R"({"cycle":3})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("workshop_info"), nullptr); }},
    {"dev.set_workshop_reward", R"({"reward_id":"Iron","reward_amount":2})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("workshop_info"), nullptr); }},
    // The workshop page names gear groups: the group's first gear waits to be collected.
    {"dev.set_workshop_reward", R"({"reward_id":"Wpn_Blaster","reward_amount":1})",
     [](const Json& reply, BackendClient&) {
         // Searches the reply's text for the gear's ID, so the check does not depend on where in
         // workshop_info it stands.
         EXPECT_NE(reply.At("workshop_info").Dump().find("Wpn_Blaster_C"), std::string::npos);
     }},
    {"dev.remove_prev_dash", "{}",
     [](const Json& reply, BackendClient&) { EXPECT_EQ(reply.At("dash_info").Find("prev_week"), nullptr); }},
    {"dev.remove_cur_dash", "{}",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("dash_info"), nullptr); }},
    {"dev.reset_weekly_dash", "{}",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("dash_info"), nullptr); }},
    {"dev.skip_dash_day", R"({"days":1})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("dash_info"), nullptr); }},
    {"dev.skip_dash_hour", R"({"show_next":true})",
     [](const Json& reply, BackendClient&) { EXPECT_NE(reply.Find("dash_info"), nullptr); }},
};

class PageCommandsTest : public EngineTest {
protected:
    // The mode is the only difference between the two tests. The tokens are set before Create so
    // that the new account holds them for events, tasks, the dash and the workshop.
    void Start(LocalBackend::Mode mode) {
        test::LoadStarterTables();
        m_Backend.emplace(mode);
        m_Backend->Control(
            R"({"newAccountItems": {"FtTk_Events": 1, "FtTk_Tasks": 1, "FtTk_DailyDash": 1, "FtTk_Workshop": 1}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(PageCommandsTest, APlayersServerRefusesEveryOne) {
    Start(LocalBackend::Mode::Plain);
    for (const PageCommand& command : Commands) {
        const Json reply = m_Player->Send(command.Name, Json::Parse(command.Payload));
        const Json* error = reply.Find("error");
        // Ends the test when a command was accepted, since the next line reads the error's text.
        ASSERT_NE(error, nullptr) << command.Name;
        // The whole message is compared, so a refusal for another reason, such as a bad payload,
        // does not pass as this one.
        EXPECT_EQ(error->AsString(), Concat("Only a development server answers '", command.Name, "'"));
    }
}

TEST_F(PageCommandsTest, ADevelopmentServerDoesWhatEachAsks) {
    Start(LocalBackend::Mode::Development);
    for (const PageCommand& command : Commands) {
        const Json reply = m_Player->Send(command.Name, Json::Parse(command.Payload));
        // Fatal, because the effect reads a payload that only a success is sure to bring, and
        // because later rows may need what this command did.
        ASSERT_EQ(reply.Find("error"), nullptr) << command.Name << ": " << reply.Dump();
        // Effects are lambdas shared by one loop, so a failure inside one would not otherwise tell
        // which command it belongs to.
        SCOPED_TRACE(command.Name);
        command.Effect(reply.At("payload"), *m_Player);
    }
}

} // namespace
