/*
 * Checks item.exchange against a local backend: what a trade takes and gives, what is refused, and
 * what a repeated message does. The fixture loads the starter tables, sets up a backend and
 * creates one account on it. Balances are read back through the same client after the commands, so
 * the tests cover the account's holdings as well as the reply.
 */
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

class ExchangeCommandTest : public EngineTest {
protected:
    ExchangeCommandTest() {
        test::LoadStarterTables();
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    Json Exchange(std::string_view row, int64_t quantity) {
        return m_Player->Send("item.exchange", Json::Object({{"exchange_id", std::string(row)}, {"qty", quantity}}));
    }
    // An item missing from the reply counts as zero, so a caller can compare balances without
    // knowing whether the account ever held it.
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(ExchangeCommandTest, TradesAtTheRowsRatioAndRefusesWhatItCannotDo) {
    // The starter account holds 100 gems; 1 gem buys 10 coins, and 5 gems 1 energy.
    const int64_t coins = Held("Cur_Soft");
    EXPECT_EQ(Exchange("HardToSoft", 7).At("payload"),
              Json::Parse(R"({"rewards":{"items":{"Cur_Hard":-7,"Cur_Soft":70}}})"));
    EXPECT_EQ(Held("Cur_Hard"), 93);
    EXPECT_EQ(Held("Cur_Soft"), coins + 70);

    // The quantity counts what is paid: after the first trade 93 gems are left, so 94 is too many,
    // and 4 gems do not reach the 5 that one energy costs.
    for (const auto& [row, quantity] : std::initializer_list<std::pair<const char*, int64_t>>{{"HardToSoft", 94},
                                                                                              {"HardToSoft", 0},
                                                                                              {"HardToSoft", -1},
                                                                                              {"HardToEnergy", 1001},
                                                                                              {"HardToEnergy", 4},
                                                                                              {"NoSuchRow", 1}}) {
        EXPECT_TRUE(Exchange(row, quantity).Find("error")) << row << " " << quantity;
    }
    EXPECT_EQ(Held("Cur_Hard"), 93);
    EXPECT_EQ(Held("Cur_Soft"), coins + 70);
}

TEST_F(ExchangeCommandTest, AMessageSentTwiceIsAppliedOnce) {
    // The copy is taken before the first send, so both clients start from the same state and the
    // second send repeats the first message. It must get the same reply, and 100 - 10 leaves 90
    // gems, where a second trade would leave 80.
    BackendClient repeat = *m_Player;
    const Json first = Exchange("HardToEnergy", 10);
    EXPECT_EQ(repeat.Send("item.exchange", Json::Parse(R"({"exchange_id":"HardToEnergy","qty":10})")), first);
    EXPECT_EQ(Held("Cur_Hard"), 90);
}

} // namespace
