#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

// The server's half of the event menus, on the starter harvest event: its milestone MsHv over EvPts_Harvest and its
// piggy bank EvPb_Harvest, sold as Ev_PiggyHarvest, which exchanges at most 100 Cur_EvCoins01 into Cur_Hard.
namespace {

using engine::Json;

class EventMenuCommandTest : public EngineTest {
protected:
    explicit EventMenuCommandTest(const char* items = R"({"FtTk_Events":1})") {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(Json::Object({{"newAccountItems", Json::Parse(items)}}).Dump());
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }
    Json Run(std::string_view delta) {
        return m_Player->SendBatch(
            {{"battle.complete",
              Json::Parse(Concat(R"({"chapter":"HarvestFields","room_index":0,"transactions":[{"delta":)", delta,
                                 R"(,"src":"Battle","ts":1}]})"))}});
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(EventMenuCommandTest, TheBestRunIsTheServersOwnWhateverTheDeviceSent) {
    const struct {
        const char* Delta;
        int64_t Best;
    } runs[] = {
        {R"({"EvPts_Harvest":40,"Cur_EvEnergy01":-1})", 40},
        // A new best, with a token the device made up: the server's count wins.
        {R"({"EvPts_Harvest":50,"EVTK_HighScore_MsHv":999,"Cur_EvEnergy01":-1})", 50},
        // A lower run keeps the best, and a device's token cannot raise it.
        {R"({"EvPts_Harvest":30,"EVTK_HighScore_MsHv":70,"Cur_EvEnergy01":-1})", 50},
        {R"({"Cur_Soft":5,"Cur_EvEnergy01":-1})", 50},
    };
    for (const auto& [delta, best] : runs) {
        SCOPED_TRACE(delta);
        const Json reply = Run(delta);
        ASSERT_FALSE(reply.Find("error")) << reply.Dump();
        EXPECT_EQ(Held("EVTK_HighScore_MsHv"), best);
    }
    EXPECT_EQ(Held("EvPts_Harvest"), 120);
}

TEST_F(EventMenuCommandTest, AClaimOfTokensTakesTheRunsStartedTokenAndNoCurrency) {
    const int64_t gold = Held("Cur_Soft");
    const Json reply = m_Player->SendBatch(
        {{"item.add_tokens", Json::Object({{"tokens", Json::Parse(R"({"EVTK_NumRuns_MsHv":1,"Cur_Soft":500})")}})}});
    ASSERT_FALSE(reply.Find("error")) << reply.Dump();
    EXPECT_EQ(Held("EVTK_NumRuns_MsHv"), 1);
    EXPECT_EQ(Held("Cur_Soft"), gold);
}

class PiggyBankCommandTest : public EventMenuCommandTest {
protected:
    PiggyBankCommandTest() : EventMenuCommandTest(R"({"FtTk_Events":1,"Cur_EvCoins01":150})") {}

    /// Runs the harvest event from a minute ago for ten minutes.
    void Schedule() {
        m_Player->Send(
            "dev.cheat_add_event",
            Json::Object(
                {{"event_id", "Cheat_Harvest"}, {"pre_date", -120}, {"sdt", -60}, {"edt", 600}, {"post_date", 660}}));
    }
    std::string Receipt() {
        return m_Player->Send("teststore.purchase", Json::Object({{"product_id", "quor.piggy.harvest"}}))
            .At("payload")
            .At("receipt")
            .AsString();
    }
    Json Buy(const std::string& receipt) {
        return m_Player->Send("store.purchase_item",
                              Json::Object({{"store_item_id", "Ev_PiggyHarvest"}, {"receipt", receipt}}));
    }
    std::string EventState() {
        return m_Player->Send("event.get_state").At("payload").At("events").At("Cheat_Harvest").At("state").AsString();
    }
};

TEST_F(PiggyBankCommandTest, OneReceiptPaysTheBankOnceUpToItsCapacityAndEndsItsEvent) {
    Schedule();
    ASSERT_EQ(EventState(), "main phase");
    const int64_t gems = Held("Cur_Hard");
    const std::string receipt = Receipt();
    const Json reply = Buy(receipt);
    ASSERT_FALSE(reply.Find("error")) << reply.Dump();
    // The reply carries the payout that the popup plays.
    const Json& rewards = reply.At("payload").At("rewards").At("items");
    EXPECT_EQ(rewards.At("Cur_Hard").AsInt64(), 100);
    EXPECT_EQ(rewards.At("Cur_EvCoins01").AsInt64(), -100);
    EXPECT_EQ(Held("Cur_Hard"), gems + 100);
    EXPECT_EQ(EventState(), "ends");

    // The same receipt again pays nothing more.
    EXPECT_TRUE(Buy(receipt).Find("error"));
    EXPECT_EQ(Held("Cur_Hard"), gems + 100);
}

TEST_F(PiggyBankCommandTest, ABankWhoseEventIsNotRunningPaysNothing) {
    const int64_t gems = Held("Cur_Hard");
    ASSERT_FALSE(Buy(Receipt()).Find("error"));
    EXPECT_EQ(Held("Cur_Hard"), gems);
    EXPECT_EQ(Held("Cur_EvCoins01"), 150);
}

} // namespace
