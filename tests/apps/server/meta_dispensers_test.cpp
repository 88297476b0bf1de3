/*
 * Checks over a real local backend that the talent dispensers a client may use obey the server's
 * rules. One test walks the talent tables, builds the dispenser ID for each upgrade and each
 * completed relic, and looks it up in the server's own sheet. The others send item.use_dispenser
 * and compare the inventory before and after, so that a refusal must leave the checked items
 * unchanged and a payment must happen once.
 */
#include "apps/server/tables.h"
#include "meta/talents/talent_data.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

class MetaDispenserGuardTest : public EngineTest {
protected:
    // The tables come first and the starting items are set before Create, because they are given
    // to an account as it is made.
    MetaDispenserGuardTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        // Four of the relic's five pieces, and money for several upgrades.
        m_Backend->Control(R"({"newAccountItems": {"Cur_Soft": 5000, "Cur_Talent": 100, "Orvane01": 1, "Orvane02": 3,
            "Orvane03": 1, "Orvane04": 1}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    bool Use(std::string_view dispenser) {
        return !m_Player->Send("item.use_dispenser", Json::Object({{"dispenser_id", std::string(dispenser)}}))
                    .Find("error");
    }
    // An item without an entry counts as 0. The pointer leads into the local copy, so that copy
    // has to outlive it.
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    // Declared before the client that is built from it, so the client is destroyed first.
    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(MetaDispenserGuardTest, EveryGeneratedTalentDispenserIsOpenToClients) {
    const server::Tables tables(m_Backend->ContentFolder() / "server/Base");
    std::vector<std::string> ids;
    for (const auto& piece : TalentDB::GetValues()) {
        for (int level = TalentData::UpgradeStartLevel; level <= piece->UpgradeLevelCount(); ++level) {
            ids.push_back(ItemDispenserDB::GetTalentUpgradeDispenserID(*piece, level));
        }
    }
    for (const auto& relic : TalentSetDB::GetValues()) {
        ids.push_back(TalentSetDB::GetTalentSetCompleteDispenserID(relic->ID()));
    }
    // Two relics, of five and of four pieces, each piece with nine upgrades.
    ASSERT_EQ(CountOf(ids), (5 + 4) * 9 + 2);
    for (const std::string& id : ids) {
        const Json* row = tables.Find("ItemDispenserData", id);
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(row->At("AllowRPC").AsBool()) << id;
    }
}

TEST_F(MetaDispenserGuardTest, ATalentUpgradeRaisesOnlyThePieceAtTheLevelBelow) {
    const int64_t coins = Held("Cur_Soft");
    EXPECT_FALSE(Use("Orvane0103TalUpDsp")) << "Orvane01 is at level 1, not 2";
    EXPECT_FALSE(Use("Orvane0502TalUpDsp")) << "Orvane05 is not held";
    EXPECT_FALSE(Use("Orvane0203TalUpDsp")) << "Orvane02 is at level 3 already";
    EXPECT_EQ(Held("Orvane01"), 1);
    EXPECT_EQ(Held("Cur_Soft"), coins);

    // Each step needs the one before: Orvane01 goes from 1 to 2 for 200 coins, then to 3 for 300,
    // which is 500 in all.
    EXPECT_TRUE(Use("Orvane0102TalUpDsp"));
    EXPECT_TRUE(Use("Orvane0103TalUpDsp"));
    EXPECT_FALSE(Use("Orvane0103TalUpDsp")) << "the same upgrade twice";
    EXPECT_EQ(Held("Orvane01"), 3);
    EXPECT_EQ(Held("Cur_Soft"), coins - 200 - 300);
}

TEST_F(MetaDispenserGuardTest, ARelicsCompletionPaysOnceAndOnlyWithEveryPiece) {
    const int64_t gems = Held("Cur_Hard");
    EXPECT_FALSE(Use("TalDspCmplt_Orvane")) << "4 of 5 pieces";
    EXPECT_EQ(Held("Cur_Hard"), gems);
    EXPECT_EQ(Held("TalDspUsed_Orvane"), 0);

    m_Player->SendBatch({{"dev.transaction", Json::Parse(R"({"transaction": {"delta": {"Orvane05": 1}}})")}});
    // Read only after the fifth piece has been added, so the difference shows the completion's
    // reward alone.
    const int64_t coins = Held("Cur_Soft");
    EXPECT_TRUE(Use("TalDspCmplt_Orvane"));
    EXPECT_EQ(Held("TalDspUsed_Orvane"), 1);
    EXPECT_EQ(Held("Cur_Hard"), gems + 50);
    EXPECT_EQ(Held("Cur_Soft"), coins + 1000);

    EXPECT_FALSE(Use("TalDspCmplt_Orvane")) << "claimed already";
    EXPECT_EQ(Held("Cur_Hard"), gems + 50);
    EXPECT_EQ(Held("TalDspUsed_Orvane"), 1);
}

} // namespace
