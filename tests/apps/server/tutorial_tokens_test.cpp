#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

using TutorialTokensTest = EngineTest;

// The starter content lists the tutorial's two token tables among the tables of tokens that a claim may carry.
TEST_F(TutorialTokensTest, AClaimAppliesATutorialTokenAndItsMasterButNoCurrency) {
    test::LoadStarterTables();
    LocalBackend backend(LocalBackend::Mode::Plain);
    BackendClient player(backend);
    player.Create();
    const auto count = [&player](const char* id) {
        const Json login = player.Login();
        const Json* found = login.At("payload").At("user").At("items").Find(id);
        return found ? found->AsInt64() : 0;
    };
    const int64_t hard = count("Cur_Hard");
    const Json batch = player.SendBatch({{"item.add_tokens", Json::Parse(R"({"tokens":
        {"Key_Tutorial_Hub": 1, "TuTk_FEquipment": 1, "Cur_Hard": 500}})")}});
    EXPECT_EQ(batch.Find("error"), nullptr);
    EXPECT_EQ(count("Key_Tutorial_Hub"), 1);
    EXPECT_EQ(count("TuTk_FEquipment"), 1);
    EXPECT_EQ(count("Cur_Hard"), hard);
}

} // namespace
