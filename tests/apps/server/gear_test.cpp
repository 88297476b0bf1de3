#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

class GearCommandTest : public EngineTest {
protected:
    GearCommandTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        // Two level-1 bands, one band at level 3, a blaster of the last rarity, one kit of each of two rarities.
        m_Backend->Control(
            R"({"newAccountItems": {"Cur_Soft": 500, "Material_Iron": 10, "Rng_Band_C": 3, "GrUpRng_Band_C_03": 1,
            "Wpn_Blaster_L": 1, "Kit_Common": 2, "Kit_Rare": 1, "Brc_Cuff_C": 1, "GrUpBrc_Cuff_C_05": 1}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    Json Send(std::string_view command, std::string_view gear, std::optional<Json> ingredients = std::nullopt) {
        Json payload = Json::Object({{"gear_id", std::string(gear)}});
        if (ingredients) payload.Set("ingredients", *ingredients);
        return m_Player->Send(command, std::move(payload));
    }
    static Json Rewards(std::string_view items) {
        return Json::Object({{"rewards", Json::Object({{"items", Json::Parse(items)}})}});
    }
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(GearCommandTest, AnUpgradePaysTheNextLevelAndSwapsTheUpgradeItem) {
    // The starting pistol is at level 1: it gains the level-2 item; then that item is swapped for the level-3 one.
    EXPECT_EQ(Send("item.gear_upgrade", "Wpn_Pistol_Default").At("payload"),
              Rewards(R"({"Cur_Soft": -80, "Material_Iron": -1, "GrUpWpn_Pistol_Default_02": 1})"));
    EXPECT_EQ(Send("item.gear_upgrade", "GrUpWpn_Pistol_Default_02").At("payload"),
              Rewards(R"({"Cur_Soft": -120, "Material_Iron": -2, "GrUpWpn_Pistol_Default_02": -1,
                          "GrUpWpn_Pistol_Default_03": 1})"));
    EXPECT_EQ(Held("Wpn_Pistol_Default"), 1);
    EXPECT_EQ(Held("Cur_Soft"), 1000 - 200);
}

TEST_F(GearCommandTest, RefusesWhatTheAccountCannotDo) {
    const Json before = m_Player->Items();
    for (const auto& [command, gear] : std::initializer_list<std::pair<const char*, const char*>>{
             {"item.gear_upgrade", "Wpn_Blaster_C"},     // not held
             {"item.gear_upgrade", "GrUpRng_Band_C_04"}, // not held at that level
             {"item.gear_upgrade", "GrUpBrc_Cuff_C_05"}, // at the rarity's maximum
             {"item.gear_upgrade", "Cur_Soft"},          // no gear
             {"item.gear_dismantle", "Bpk_Satchel_C"},   // not held
             {"item.gear_dismantle", "NoSuchGear"}}) {
        EXPECT_TRUE(Send(command, gear).Find("error")) << command << " " << gear;
    }
    // Four upgrades of the pistol spend all ten iron, and then the level-3 band's upgrade is beyond the account.
    for (const char* id : {"Wpn_Pistol_Default", "GrUpWpn_Pistol_Default_02", "GrUpWpn_Pistol_Default_03",
                           "GrUpWpn_Pistol_Default_04"}) {
        EXPECT_FALSE(Send("item.gear_upgrade", id).Find("error")) << id;
    }
    EXPECT_EQ(Held("Material_Iron"), 0);
    EXPECT_TRUE(Send("item.gear_upgrade", "GrUpRng_Band_C_03").Find("error"));
    EXPECT_EQ(Held("GrUpRng_Band_C_03"), 1);
    EXPECT_EQ(m_Player->Items().At("Rng_Band_C"), before.At("Rng_Band_C"));
}

TEST_F(GearCommandTest, ADismantleRemovesThePieceAndGrantsItsLevelsReward) {
    EXPECT_EQ(Send("item.gear_dismantle", "GrUpRng_Band_C_03").At("payload"),
              Rewards(R"({"Rng_Band_C": -1, "GrUpRng_Band_C_03": -1, "Cur_Soft": 80, "Material_Iron": 3})"));
    EXPECT_EQ(Held("Rng_Band_C"), 2);
}

TEST_F(GearCommandTest, AFusionGivesTheNextRarityAtTheBasesLevelAndRefundsTheIngredients) {
    // Base at level 3, two level-1 copies: the copies give back nothing above their level-1 value.
    EXPECT_EQ(Send("item.gear_fusion", "GrUpRng_Band_C_03", Json::Parse(R"({"Rng_Band_C": 2})")).At("payload"),
              Rewards(R"({"Rng_Band_C": -3, "GrUpRng_Band_C_03": -1, "Rng_Band_U": 1, "GrUpRng_Band_U_03": 1})"));
}

TEST_F(GearCommandTest, AFusedLevelThreeIngredientRefundsWhatItsLevelsAdded) {
    // Level 3 of a common is worth 80 coins and 3 iron, level 1 20 and 1; coins keep half of the level-1 value.
    EXPECT_EQ(Send("item.gear_fusion", "Rng_Band_C", Json::Parse(R"({"GrUpRng_Band_C_03": 1, "Kit_Common": 1})"))
                  .At("payload"),
              Rewards(R"({"Rng_Band_C": -2, "GrUpRng_Band_C_03": -1, "Kit_Common": -1, "Rng_Band_U": 1,
                          "Cur_Soft": 70, "Material_Iron": 2})"));
}

TEST_F(GearCommandTest, RefusesAFusionThatBreaksItsRules) {
    const Json before = m_Player->Items();
    for (const auto& [gear, ingredients] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Wpn_Blaster_L", R"({})"},                                    // the last rarity
             {"Rng_Band_C", R"({"Rng_Band_C": 1})"},                        // one ingredient short
             {"Rng_Band_C", R"({"Rng_Band_C": 2, "Kit_Common": 1})"},       // one too many
             {"Rng_Band_C", R"({"Kit_Common": 2})"},                        // more kits than the row allows
             {"Rng_Band_C", R"({"Rng_Band_C": 1, "Kit_Rare": 1})"},         // a kit of another rarity
             {"Rng_Band_C", R"({"Rng_Band_C": 3})"},                        // more copies than are held
             {"Rng_Band_C", R"({"Rng_Band_C": 1, "Wpn_Blaster_C": 1})"}}) { // an ingredient not held
        EXPECT_TRUE(Send("item.gear_fusion", gear, Json::Parse(ingredients)).Find("error"))
            << gear << " " << ingredients;
    }
    EXPECT_EQ(m_Player->Items(), before);
}

} // namespace
