#include <string>
#include <vector>

#include "app/states/game_state_manager.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/death_behaviour.h"
#include "combat/units/health/health_behaviour.h"
#include "core/options/quor_debug_options.h"
#include "core/time/time_scale_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "rooms/encounters/wave_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "run/loot/loot_manager.h"
#include "run/ui/battle_complete_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/test_run.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_manager.h"

namespace {

/// The hero alone with the starter mobs in the two waves of a starter layout, in a run of the game's own states,
/// offline. A plain second room keeps the run going once the first is clear.
class MobDeathTest : public EngineTest {
protected:
    void Start() {
        test::LoadAccountTables(
            {{"ChapterData", "ID,ChapterRoomListID,CostID\nTest,Test,Cost_Chapter"},
             {"ChapterRoomListData",
              "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID,MobDispenser\n"
              "Test_0,Test,Room_Waves,RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs,Drops_Mob\n"
              "Test_1,Test,Room_Gate01,RoomSkin_Dusk,RoomEndcap_Door,,"},
             {"RoomLegacyData", "ID,RoomLayoutID\nRoom_Gate01,RoomLayout_11x21\nRoom_Waves,RoomLayout_Waves_A"},
             {"RoomSetData", "ID,RoomSetID,RoomID,Weight"},
             {"MobSetData", "ID,SetID,MobID\nTest_Gnasher,Test_Mobs,Gnasher\nTest_Spitter,Test_Mobs,Spitter"},
             {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}});
        test::CreateAccount({{"Cur_Energy", 20}, {"Key_ReviveUnlocked", 1}});
        test::OpenStarterMenus();
        Step();
        BattleMessage::RegisterAction(
            BattleMessage::Type::WaveComplete,
            [this](const BattleMessage::WaveCompleteData& data) { m_Waves.push_back(data.WaveCount); });
        BattleMessage::RegisterAction(BattleMessage::Type::OnUnitKilled,
                                      [this](const Ref<CombatUnit>&) { ++m_Killed; });
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
    }

    static std::vector<Ref<CombatUnit>> Enemies() {
        std::vector<Ref<CombatUnit>> enemies;
        for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
            if (unit && unit->GetTeam() == Team::TeamB) enemies.push_back(unit);
        }
        return enemies;
    }
    /// Live projectiles whose name starts with `name`.
    static int CountShots(std::string_view name) {
        const Ref<engine::SceneObject> pool = engine::SceneObject::Find("ProjectileManager");
        int shots = 0;
        if (!pool) return shots;
        for (const Ref<engine::Transform>& shot : pool->GetTransform()->Children()) {
            shots += shot->Name().starts_with(name) && shot->GetSceneObject()->ActiveInHierarchy();
        }
        return shots;
    }
    /// Death bursts now playing in the effect pool.
    static int CountBursts() {
        int bursts = 0;
        if (!Core::FXManager::Exists()) return bursts;
        for (const Ref<engine::Transform>& fx : Core::FXManager::Instance()->GetTransform()->Children()) {
            bursts += fx->Name().starts_with("FX_DeathBurst") && fx->GetSceneObject()->ActiveInHierarchy();
        }
        return bursts;
    }

    std::vector<int> m_Waves;
    int m_Killed = 0;
    test::RoomStateLog m_Log;
};

TEST_F(MobDeathTest, TheHerosBoltsKillAWaveAndTheNextOneComes) {
    QuorDebugOptions::PlayerInvincible.Set();
    Start();
    const auto waves = [&] { return Director::Get<Rooms::WaveController>(); };
    ASSERT_TRUE(StepUntil([&] { return !m_Waves.empty() && waves() && !waves()->IsWaveSpawning(); }, 40));
    const std::vector<Ref<CombatUnit>> first = Enemies();
    ASSERT_FALSE(first.empty());

    // The first mob to fall: its death holds it in place, out of reach, while its burst plays.
    Ref<CombatUnit> dying;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const Ref<CombatUnit>& unit : first) {
                if (unit && unit->GetHealth()->IsDead()) dying = unit;
            }
            return static_cast<bool>(dying);
        },
        60));
    StepFor(0.1f);
    ASSERT_TRUE(dying);
    EXPECT_TRUE(dying->GetSharedComponent<DeathBehaviour>());
    EXPECT_FALSE(dying->ColliderState()->HitboxCollider()->Enabled()) << "its body no longer soaks up bolts";
    EXPECT_GE(CountBursts(), 1);
    EXPECT_GE(m_Killed, 1);
    LootManager::Transactions drops;
    EXPECT_TRUE(Director::Get<LootManager>()->GetPendingTransactionsForUnit(dying->GetID(), drops))
        << "the room's mob drops are rolled for it as it dies";
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_GE(CountShots("Prj_LootCoin"), 1) << "and shown as coins where it fell";
    test::SaveScreenshot("mob-dying");
    EXPECT_TRUE(StepUntil([&] { return !dying; }, 2)) << "the death ends with the mob gone";

    ASSERT_TRUE(StepUntil([&] { return std::ranges::none_of(first, [](const auto& unit) { return bool(unit); }); }, 90))
        << "the hero clears the first wave";
    EXPECT_GE(m_Killed, static_cast<int>(first.size()));
    test::SaveScreenshot("wave-fallen");
    ASSERT_TRUE(StepUntil([&] { return m_Waves.size() == 2 && !Enemies().empty(); }, 20)) << "its spawners are free";

    const auto cleared = [&] { return std::ranges::count(m_Log.States, std::string("0:Complete")) == 1; };
    ASSERT_TRUE(StepUntil(cleared, 120)) << "the second wave falls the same way";
    EXPECT_TRUE(Enemies().empty());
    EXPECT_TRUE(StepUntil([] { return CountShots("Prj_LootCoin") == 0; }, 5)) << "the coins fly to the hero";
    StepFor(0.5f);
    test::SaveScreenshot("room-cleared");
}

TEST_F(MobDeathTest, TheHerosFallOffersTheReviveAndLeavesHerLyingThere) {
    // A mob's first blow is her last.
    QuorDebugOptions::CheatPlayerOneShotDeaths.Set();
    Start();
    Ref<CombatUnit> hero;
    ASSERT_TRUE(
        StepUntil([&] { return CombatUnitManager::Get() && CombatUnitManager::Get()->TryGetMainPlayer(hero); }));
    ASSERT_TRUE(StepUntil([&] { return hero->GetHealth()->IsDead(); }, 90));
    StepFor(0.6f);
    test::SaveScreenshot("hero-fallen");
    Ref<BattleCompleteMenu> menu;
    ASSERT_TRUE(StepUntil([&] { return MenuManager::Instance()->TryGetOpenMenu(menu); }, 1));
    EXPECT_TRUE(hero) << "she waits for the revive where she fell";
    EXPECT_EQ(menu->CurrentSubMenu(), SubMenuType::Revive) << "a run without the item still has one revive";
    EXPECT_EQ(Director::Get<AccountBattle>()->Result()->DeathCount, 1);
}

} // namespace
