/*
 * Runs the dev commands and an ordinary one against a local backend in either mode, and judges
 * them mostly by what the next login returns. A plain server answers a lone dev command with an
 * error, but inside a batch it skips the command and applies the ordinary one; a development
 * server carries it out. Start has to come first in a test, since it creates the backend and the
 * client.
 */
#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

BackendClient::Command Grant(std::string_view delta) {
    return {"dev.transaction", Json::Parse(Concat(R"({"transaction":{"delta":)", delta, R"(,"src":"Cheat","ts":1}})"))};
}

BackendClient::Command Tokens(std::string_view tokens) {
    return {"item.add_tokens", Json::Parse(Concat(R"({"tokens":)", tokens, "}"))};
}

class DevelopmentCommandTest : public EngineTest {
protected:
    void Start(LocalBackend::Mode mode) {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace(mode));
        m_Player->Create();
    }

    Json User() { return m_Player->Login().At("payload").At("user"); }
    int64_t Count(const char* id) {
        const Json user = User();
        const Json* count = user.At("items").Find(id);
        return count ? count->AsInt64() : 0;
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(DevelopmentCommandTest, APlainServerRefusesThemAloneAndLeavesThemOutOfABatch) {
    Start(LocalBackend::Mode::Plain);
    EXPECT_THAT(m_Player->Send("dev.raise_error").At("error").AsString(), testing::HasSubstr("development server"));

    // The starting amount is not fixed by this test, so it is read first and compared afterwards.
    const int64_t hard = Count("Cur_Hard");
    const Json batch = m_Player->SendBatch({Grant(R"({"Cur_Hard":500})"), Tokens(R"({"TK_LvlUpSeen":1})")});
    EXPECT_EQ(batch.Find("error"), nullptr);
    EXPECT_EQ(Count("TK_LvlUpSeen"), 1);
    EXPECT_EQ(Count("Cur_Hard"), hard);
    // The batch's timestamp still counts the command that was left out, as the device's queue does.
    EXPECT_EQ(User().At("last_payload_ts"), batch.At("last_payload_ts"));
}

TEST_F(DevelopmentCommandTest, ADevelopmentServerMovesTheAccountAsTheNextLoginShows) {
    Start(LocalBackend::Mode::Development);
    // The grants apply in order and a balance stops at 0: after the 500, taking 100000 leaves 0
    // and adding 7 leaves 7, whereas clamping their sum once would end at 0. The unknown chapter
    // is passed over without failing the batch.
    ASSERT_EQ(m_Player
                  ->SendBatch({Grant(R"({"Cur_Hard":500})"),
                               Grant(R"({"Cur_Hard":-100000})"),
                               Grant(R"({"Cur_Hard":7})"),
                               {"dev.set_chapter", Json::Parse(R"({"chapter_id":"Chapter01","room_index":4})")},
                               {"dev.set_chapter", Json::Parse(R"({"chapter_id":"NoSuchChapter","room_index":1})")}})
                  .Find("error"),
              nullptr);
    const Json days = m_Player->Send("dev.set_creation_time", Json::Parse(R"({"days":3})"));
    EXPECT_EQ(m_Player->Send("dev.raise_error").At("error").AsString(), "Raised on request");

    const Json login = m_Player->Login().At("payload");
    const Json& user = login.At("user");
    EXPECT_EQ(user.At("items").At("Cur_Hard"), Json(7));
    EXPECT_EQ(user.At("chapters"), Json::Parse(R"({"Chapter01":4})"));
    EXPECT_EQ(user.At("creation_ts"), days.At("payload").At("creation_ts"));
    // The 60 seconds allow for the time between setting the date and logging in.
    EXPECT_NEAR(static_cast<double>(login.At("current_ts").AsInt64() - user.At("creation_ts").AsInt64()), 3 * 86400.0,
                60.0);
}

} // namespace
