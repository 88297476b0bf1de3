#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

/// A run's result as the device sends it.
BackendClient::Command RunResult(std::string_view chapter, int roomIndex, std::string_view delta,
                                 std::string_view source = "Battle") {
    return {"battle.complete",
            Json::Parse(Concat(R"({"m_LevelUpAbilityIDs":[],"chapter":")", chapter, R"(","room_index":)", roomIndex,
                               R"(,"promoted_rooms":0,)", R"("transactions":[{"delta":)", delta, R"(,"src":")", source,
                               R"(","ts":1}],"AdReshuffleCount":0,"ZonesWaveAnalyticsData":{}})"))};
}

class BattleCommandTest : public EngineTest {
protected:
    BattleCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    Json User() { return m_Player->Login().At("payload").At("user"); }
    int64_t Count(const char* id) {
        const Json user = User();
        const Json* count = user.At("items").Find(id);
        return count ? count->AsInt64() : 0;
    }
    static int64_t CodeOf(const Json& reply) { return reply.Find("error") ? reply.At("error_code").AsInt64() : 0; }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(BattleCommandTest, AppliesTheRunAndKeepsTheBestRoomOfEachChapter) {
    const int64_t soft = Count("Cur_Soft");
    ASSERT_EQ(CodeOf(m_Player->SendBatch({RunResult("Chapter01", 3, R"({"Cur_Soft":120,"Cur_Energy":-5})")})), 0);
    EXPECT_EQ(Count("Cur_Soft"), soft + 120);

    m_Player->SendBatch({RunResult("Chapter01", 1, "{}"), RunResult("Chapter02", 0, "{}")});
    EXPECT_EQ(User().At("chapters"), Json::Parse(R"({"Chapter01":3,"Chapter02":0})"));
}

TEST_F(BattleCommandTest, RefusesWhatNoRunCouldHaveSent) {
    const Json before = User().At("items");
    for (const BackendClient::Command& run :
         {RunResult("Chapter01", 2, R"({"Cur_Soft":10,"Cur_Invented":1})"),
          RunResult("Chapter99", 2, R"({"Cur_Soft":10})"), RunResult("Chapter01", -1, R"({"Cur_Soft":10})"),
          RunResult("Chapter01", 2, R"({"Cur_Soft":10})", "Store")}) {
        EXPECT_NE(CodeOf(m_Player->SendBatch({run})), 0) << run.Payload.Dump();
    }
    const Json user = User();
    EXPECT_EQ(user.At("items"), before);
    EXPECT_EQ(user.At("chapters"), Json::Object());
}

} // namespace
