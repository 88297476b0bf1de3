#include <gmock/gmock.h>

#include "engine/base/files.h"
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

    // The second chapter opens once a run has reached the last of the first one's nine rooms.
    ASSERT_EQ(CodeOf(m_Player->SendBatch({RunResult("Chapter01", 1, R"({"Cur_Energy":-5})"),
                                          RunResult("Chapter01", 8, R"({"Cur_Energy":-5})"),
                                          RunResult("Chapter02", 0, R"({"Cur_Energy":-5})")})),
              0);
    const Json user = User();
    EXPECT_EQ(user.At("chapters"), Json::Parse(R"({"Chapter01":8,"Chapter02":0})"));
    EXPECT_EQ(user.At("validation_fail_count").AsInt64(), 0);
}

// A run that takes the account up a level carries that level's reward: the third level's 300 gold and 10 energy
// leave a run that paid 5 with 5 more than before, as the device sends it.
TEST_F(BattleCommandTest, ARunThatLevelsTheAccountUpBringsTheLevelsReward) {
    ASSERT_EQ(CodeOf(m_Player->SendBatch({RunResult("Chapter01", 8, R"({"Cur_Energy":-5,"Account_Level":1})")})), 0);
    const int64_t energy = Count("Cur_Energy");
    const Json reply = m_Player->SendBatch(
        {RunResult("Chapter02", 8, R"({"Cur_Energy":5,"Cur_Soft":1890,"Cur_XP":145,"Account_Level":1})")});
    ASSERT_EQ(CodeOf(reply), 0) << reply.Dump();
    EXPECT_EQ(Count("Cur_Energy"), energy + 5);
    EXPECT_EQ(Count("Account_Level"), 2);
    // A run that claims no level up carries no level's reward.
    EXPECT_EQ(CodeOf(m_Player->SendBatch({RunResult("Chapter02", 8, R"({"Cur_Energy":5})")})), 5);
}

TEST_F(BattleCommandTest, RefusesWhatNoRunCouldHaveSentAndCountsEachRefusal) {
    const Json before = User().At("items");
    struct Probe {
        BackendClient::Command Run;
        const char* Reason;
        int64_t Code = 5;
    };
    const Probe probes[] = {
        {RunResult("Chapter01", 2, R"({"Cur_Soft":10,"Cur_Invented":1,"Cur_Energy":-5})"), "the tables do not know"},
        {RunResult("Chapter99", 2, R"({"Cur_Soft":10,"Cur_Energy":-5})"), "There is no chapter"},
        {RunResult("Chapter01", -1, R"({"Cur_Soft":10,"Cur_Energy":-5})"), "cannot end in room -1", 1},
        {RunResult("Chapter01", 2, R"({"Cur_Soft":10,"Cur_Energy":-5})", "Store"), "comes from battle"},
        {RunResult("Chapter01", 2, R"({"Cur_Hard":1000000000,"Cur_Soft":2000000000,"Cur_Energy":-5})"),
         "cannot change 'Cur_Hard' by 1000000000"},
        {RunResult("Chapter01", 5, R"({"Cur_Soft":2000000000,"Cur_Energy":-5})"), "cannot change 'Cur_Soft'"},
        {RunResult("Chapter01", 99999, R"({"Cur_Soft":10,"Cur_Energy":-5})"), "cannot reach room 99999"},
        {RunResult("Chapter01", 2, R"({"Cur_Soft":10})"), "which it did not pay"},
        {RunResult("Chapter01", 2, R"({"Cur_Soft":10,"Cur_Energy":-2})"), "which it did not pay"},
        {RunResult("Chapter01", 2, R"({"TK_TotalRuns":1000,"Cur_Energy":-5})"), "TK_TotalRuns"},
        {RunResult("Chapter02", 0, R"({"Cur_Energy":-5})"), "is not open to the account"},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.Run.Payload.Dump());
        const Json reply = m_Player->SendBatch({probe.Run});
        EXPECT_EQ(CodeOf(reply), probe.Code);
        EXPECT_THAT(reply.At("error").AsString(), testing::HasSubstr(probe.Reason));
    }
    const Json user = User();
    EXPECT_EQ(user.At("items"), before);
    EXPECT_EQ(user.At("chapters"), Json::Object());
    EXPECT_EQ(user.At("validation_fail_count").AsInt64(), std::ssize(probes));
    EXPECT_THAT(engine::ReadTextFile(m_Backend->DataFolder() / "server.log"),
                testing::HasSubstr("cannot reach room 99999"));
}

BackendClient::Command RunClaim(int64_t total, int64_t chapter) {
    return {"item.add_tokens",
            Json::Parse(Concat(R"({"tokens":{"TK_TotalRuns":)", total, R"(,"TK_Rn_Chapter01":)", chapter, "}}"))};
}

// The run tokens decide requirements, so a client adds to them only as many as the runs that the server took; the
// rest of a claim's batch stands.
TEST_F(BattleCommandTest, ARunTokenGrowsOnlyWithTheRunsThatTheServerTook) {
    const BackendClient::Command run = RunResult("Chapter01", 1, R"({"Cur_Energy":-5})");
    struct Step {
        std::vector<BackendClient::Command> Batch;
        int64_t TotalRuns;
        int64_t ChapterRuns;
    };
    const Step steps[] = {
        {{RunClaim(1000, 1000)}, 0, 0},
        {{run, RunClaim(1, 1)}, 1, 1},
        {{RunClaim(1000, 1)}, 1, 1},
        {{run, run, RunClaim(1000, 1)}, 3, 2},
        // The second run is still owed its chapter's token.
        {{RunClaim(0, 5)}, 3, 3},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(CodeOf(m_Player->SendBatch(step.Batch)), 0);
        EXPECT_EQ(Count("TK_TotalRuns"), step.TotalRuns);
        EXPECT_EQ(Count("TK_Rn_Chapter01"), step.ChapterRuns);
    }
    EXPECT_THAT(engine::ReadTextFile(m_Backend->DataFolder() / "server.log"),
                testing::HasSubstr("item.add_tokens adds 0 of 1000 'TK_TotalRuns'"));
}

// A feature's token unlocks rewards and tasks, so the server that players meet adds it once the account meets the
// feature's condition by its own record: the shop opens at room 2 of the first chapter, the workshop at room 7 of the
// second.
TEST_F(BattleCommandTest, AFeatureTokenComesOnlyOnceTheServerSeesItsCondition) {
    m_Player.reset();
    m_Player.emplace(m_Backend.emplace(LocalBackend::Mode::Plain));
    m_Player->Create();
    const auto claim = [](const char* token) {
        return BackendClient::Command{"item.add_tokens", Json::Object({{"tokens", Json::Object({{token, 1}})}})};
    };
    struct Step {
        std::vector<BackendClient::Command> Batch;
        int64_t Shop;
    };
    const Step steps[] = {
        {{claim("FtTk_Shop")}, 0},
        {{RunResult("Chapter01", 1, R"({"Cur_Energy":-5})"), claim("FtTk_Shop")}, 0},
        {{RunResult("Chapter01", 2, R"({"Cur_Energy":-5})"), claim("FtTk_Shop"), claim("FtTk_Shop")}, 1},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(CodeOf(m_Player->SendBatch(step.Batch)), 0);
        EXPECT_EQ(Count("FtTk_Shop"), step.Shop);
    }
    ASSERT_EQ(CodeOf(m_Player->SendBatch({claim("FtTk_Workshop")})), 0);
    EXPECT_EQ(Count("FtTk_Workshop"), 0);
}

// Content grows: a seventh room whose mobs drop a kind that no room dropped before. A run pays it only once it has
// reached that room, and then as many as that room's mobs can drop.
TEST(BattleBoundsTest, ALongerChapterWithANewDropIsBoundedByItsOwnRows) {
    const auto starter = [](const char* path) { return engine::ReadTextFile(Concat("assets/tables/Base/", path)); };
    test::LoadStarterTables(
        {{"ChapterRoomListData",
          starter("ChapterData/ChapterRoomListData.csv") +
              "\nChapter01_10,Chapter01,Chapter01_Rooms,0.6,0.3,20,24,,RoomEnd_XP10,Drops_Moonstone,,,,RoomSkin_Dusk,"
              "RoomEndcap_Door,Chapter01_Mobs,,,\n"},
         {"ItemDispenserData",
          starter("ItemData/ItemDispenserData.csv") + "\nDrops_Moonstone,Item,,Battle,Material_Moonstone,2,,\n"}});
    LocalBackend backend;
    BackendClient player(backend);
    player.Create();
    const auto code = [&](int room, int64_t moonstones) {
        const Json reply = player.SendBatch(
            {RunResult("Chapter01", room, Concat(R"({"Material_Moonstone":)", moonstones, R"(,"Cur_Energy":-5})"))});
        if (reply.Find("error")) player.Login();
        return reply.Find("error") ? reply.At("error_code").AsInt64() : 0;
    };
    EXPECT_EQ(code(0, 2), 5) << "the gate room drops none";
    EXPECT_EQ(code(9, 2), 0) << "one mob of the tenth";
    EXPECT_EQ(code(9, 200), 0) << "a hundred of them";
    EXPECT_EQ(code(9, 100000), 5) << "more than the room can hold";
    EXPECT_EQ(player.Held("Material_Moonstone"), 202);
}

} // namespace
