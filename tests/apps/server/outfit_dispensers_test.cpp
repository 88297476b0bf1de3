/*
 * Checks that outfit unlocks, upgrades and rank-ups can be used by clients and are accepted only
 * in their proper order. The IDs are generated from the outfit tables and looked up in the
 * server's sheet, so the two must agree. The other tests use dispensers on a fresh account and
 * read the inventory, in which an outfit's level and rank are kept as items.
 */
#include "apps/server/tables.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

class OutfitDispenserGuardTest : public EngineTest {
protected:
    OutfitDispenserGuardTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        // A new account wears the default outfit at level 1 and rank 1; the ranger is locked. Enough for several steps.
        m_Backend->Control(R"({"newAccountItems": {"Cur_Soft": 5000, "Material_Toon": 100}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    bool Use(std::string_view dispenser) { return m_Player->UseDispenser(dispenser); }
    int64_t Held(std::string_view item) { return m_Player->Held(item); }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(OutfitDispenserGuardTest, EveryGeneratedOutfitDispenserIsOpenToClients) {
    const server::Tables tables(m_Backend->ContentFolder() / "server/Base");
    std::vector<std::string> ids;
    // Level 1 and rank 1 come with the outfit, so steps start at 2. The total is 2 + 7 + 4 = 13.
    for (const auto& outfit : OutfitDB::GetValues()) {
        ids.push_back(ItemDispenserDB::GetOutfitUnlockDispenserID(*outfit));
        for (int level = 2; level <= AccountOutfits::GetMaxOutfitLevel(*outfit); ++level)
            ids.push_back(OutfitUpgradeDispenserDataSource::GenerateID(*outfit, level));
        for (int rank = 2; rank <= outfit->MaxRank(); ++rank)
            ids.push_back(OutfitRankUpDispenserDataSource::GenerateID(*outfit, rank));
    }
    // Two unlocks, 4 + 3 upgrades, 2 + 2 rank-ups.
    ASSERT_EQ(CountOf(ids), 13);
    for (const std::string& id : ids) {
        const Json* row = tables.Find("ItemDispenserData", id);
        // Stops the test at a missing row, which the next line would otherwise dereference.
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(row->At("AllowRPC").AsBool()) << id;
    }
}

TEST_F(OutfitDispenserGuardTest, StepsOutOfOrderAreRefusedAndLeaveTheInventoryAsItWas) {
    const int64_t coins = Held("Cur_Soft");
    EXPECT_FALSE(Use("Fit_DefaultUnlkDsp")) << "unlocked already";
    EXPECT_FALSE(Use("Fit_Default_Up03_Dsp")) << "level 1, not 2";
    EXPECT_FALSE(Use("Fit_Default_RankUp03_Dsp")) << "rank 1, not 2";
    EXPECT_FALSE(Use("Fit_Default_RankUp02_Dsp")) << "rank 2 needs level 2";
    EXPECT_FALSE(Use("Fit_Ranger_Up02_Dsp")) << "the ranger is locked";
    // Compared after five refusals in a row, so a charge by one of them would show here.
    EXPECT_EQ(Held("Cur_Soft"), coins);
    EXPECT_EQ(Held("Fit_Default_rankKey"), 1);

    // The level has to rise first, because rank 2 was refused above while the outfit was at level
    // 1.
    EXPECT_TRUE(Use("Fit_Default_Up02_Dsp"));
    EXPECT_TRUE(Use("Fit_Default_RankUp02_Dsp"));
    EXPECT_FALSE(Use("Fit_Default_RankUp02_Dsp")) << "the same rank-up twice";
    EXPECT_FALSE(Use("Fit_Default_RankUp03_Dsp")) << "rank 3 needs level 4";
    EXPECT_TRUE(Use("Fit_Default_Up03_Dsp"));
    // A level is an item of its own, and the new one replaces the old: Up02 is gone once Up03 is
    // held. The rank is instead the quantity of a single key, which goes from 1 to 2.
    EXPECT_EQ(Held("Fit_Default_Up02"), 0);
    EXPECT_EQ(Held("Fit_Default_Up03"), 1);
    EXPECT_EQ(Held("Fit_Default_rankKey"), 2);
    // The two upgrades and the one rank-up cost 550 together; the refused attempts between them
    // cost nothing.
    EXPECT_EQ(Held("Cur_Soft"), coins - 100 - 200 - 250);

    EXPECT_TRUE(Use("Fit_RangerUnlkDsp"));
    // Unlocking grants the outfit together with its first rank, so rank-ups have a key to count
    // from.
    EXPECT_EQ(Held("Fit_Ranger"), 1);
    EXPECT_EQ(Held("Fit_Ranger_rankKey"), 1);
}

TEST_F(OutfitDispenserGuardTest, APerksKeyIsATokenThatAClaimAdds) {
    m_Player->SendBatch({{"item.add_tokens", Json::Parse(R"({"tokens": {"Perk_Def_1": 1}})")}});
    EXPECT_EQ(Held("Perk_Def_1"), 1);
}

} // namespace
