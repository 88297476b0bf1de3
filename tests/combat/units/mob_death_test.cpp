/*
 * Plays whole battles in the game's own states and watches how mobs and the hero die. Start builds
 * the account and content tables, listens for waves and kills, and then begins the battle; the
 * tests step time until something happens or a limit runs out. FirstWave and FirstToFall pick the
 * mob to watch, and the counting helpers read its coins and bursts from the pools. Debug options,
 * set before Start, decide whether the hero cannot die or falls at the first blow.
 */
#include <string>
#include <vector>

#include "app/states/game_state_manager.h"
#include "combat/projectiles/projectile2.h"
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
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "rooms/encounters/wave_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "run/loot/loot_controller.h"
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
    /// The handlers count into this fixture, which the next test's battle must not reach.
    void TearDown() override {
        // A test that ends before Start has registered the handlers has nothing to take back.
        if (!m_Listening) return;
        BattleMessage::DeregisterAction(BattleMessage::Type::WaveComplete, m_OnWave);
        BattleMessage::DeregisterAction(BattleMessage::Type::OnUnitKilled, m_OnKilled);
    }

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
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}, {"Key_ReviveUnlocked", 1}}));
        test::OpenStarterMenus();
        Step();
        // Registered before the battle begins, so that neither the first wave nor an early kill is
        // missed.
        BattleMessage::RegisterAction(BattleMessage::Type::WaveComplete, m_OnWave);
        BattleMessage::RegisterAction(BattleMessage::Type::OnUnitKilled, m_OnKilled);
        m_Listening = true;
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
    }

    static std::vector<Ref<CombatUnit>> Enemies() {
        // A copy of the references, so a test can keep watching these mobs while the manager's own
        // list changes.
        std::vector<Ref<CombatUnit>> enemies;
        for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
            if (unit && unit->GetTeam() == Team::TeamB) enemies.push_back(unit);
        }
        return enemies;
    }
    /// The enemies of the first wave, once it has spawned.
    std::vector<Ref<CombatUnit>> FirstWave() {
        const auto waves = [&] { return Director::Get<Rooms::WaveController>(); };
        // Both conditions are needed: a wave has been reported, and the controller is no longer
        // spawning. The controller is looked up at each check because it may not exist yet while
        // the room loads.
        EXPECT_TRUE(StepUntil([&] { return !m_Waves.empty() && waves() && !waves()->IsWaveSpawning(); }, 40));
        return Enemies();
    }
    /// The first of them that dies, or none within a minute.
    static Ref<CombatUnit> FirstToFall(const std::vector<Ref<CombatUnit>>& units) {
        Ref<CombatUnit> dying;
        EXPECT_TRUE(StepUntil(
            [&] {
                for (const Ref<CombatUnit>& unit : units) {
                    // The loop does not stop at the first match, so when several die in the same
                    // step the last in the list is returned. Mobs already destroyed test false and
                    // are skipped.
                    if (unit && unit->GetHealth()->IsDead()) dying = unit;
                }
                return static_cast<bool>(dying);
            },
            60));
        return dying;
    }
    /// Live projectiles whose name starts with `name`, and that `owner` threw out when one is given.
    static int CountShots(std::string_view name, const Ref<CombatUnit>& owner = nullptr) {
        const Ref<engine::SceneObject> pool = engine::SceneObject::Find("ProjectileManager");
        int shots = 0;
        // Without a pool the count is 0, so a wait for no shots also ends then.
        if (!pool) return shots;
        for (const Ref<engine::Transform>& shot : pool->GetTransform()->Children()) {
            // The pool keeps its shots as children, so the inactive ones must be left out.
            if (!shot->Name().starts_with(name) || !shot->GetSceneObject()->ActiveInHierarchy()) continue;
            const auto projectile = shot->GetComponent<Projectile2>();
            // Adds 1 or 0. Without an owner each shot with the right name counts; with one, the
            // shot must have a projectile that belongs to it.
            shots += !owner || (projectile && projectile->Owner() == owner);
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

    // One entry for each WaveComplete message. The tests read it as the sign that a wave has come
    // out, with its mobs still alive, and not that it was beaten.
    std::vector<int> m_Waves;
    int m_Killed = 0;
    test::RoomStateLog m_Log;
    bool m_Listening = false;
    // Both handlers are kept as members because TearDown has to hand the same ones back.
    const BattleMessage::Message<BattleMessage::WaveCompleteData> m_OnWave{
        [this](const BattleMessage::WaveCompleteData& data) { m_Waves.push_back(data.WaveCount); }};
    const BattleMessage::Message<CombatUnit> m_OnKilled{[this](const Ref<CombatUnit>&) { ++m_Killed; }};
};

TEST_F(MobDeathTest, TheHerosBoltsKillAWaveAndTheNextOneComes) {
    QuorDebugOptions::PlayerInvincible.Set();
    Start();
    const std::vector<Ref<CombatUnit>> first = FirstWave();
    ASSERT_FALSE(first.empty());

    // The first mob to fall: its death holds it in place, out of reach, while its burst plays.
    const Ref<CombatUnit> dying = FirstToFall(first);
    // Long enough for the burst and the coins to appear, yet short enough that the mob is not gone
    // when it is checked below. The check after it also catches the case where no mob fell at all.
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
    // The Ref turns false once the mob is destroyed, which is what the waits here and below look
    // for.
    EXPECT_TRUE(StepUntil([&] { return !dying; }, 2)) << "the death ends with the mob gone";

    ASSERT_TRUE(StepUntil([&] { return std::ranges::none_of(first, [](const auto& unit) { return bool(unit); }); }, 90))
        << "the hero clears the first wave";
    // At least, not exactly, because the handler counts every kill in the battle, whichever unit
    // it was.
    EXPECT_GE(m_Killed, static_cast<int>(first.size()));
    test::SaveScreenshot("wave-fallen");
    // Two entries in m_Waves alone would not show that mobs are there to fight, so living enemies
    // are asked for too.
    ASSERT_TRUE(StepUntil([&] { return m_Waves.size() == 2 && !Enemies().empty(); }, 20)) << "its spawners are free";

    // Exactly one entry, so a room that reported itself complete twice would fail the wait.
    const auto cleared = [&] { return std::ranges::count(m_Log.States, std::string("0:Complete")) == 1; };
    ASSERT_TRUE(StepUntil(cleared, 120)) << "the second wave falls the same way";
    EXPECT_TRUE(Enemies().empty());
    EXPECT_TRUE(StepUntil([] { return CountShots("Prj_LootCoin") == 0; }, 5)) << "the coins fly to the hero";
    StepFor(0.5f);
    test::SaveScreenshot("room-cleared");
}

TEST_F(MobDeathTest, WhatAMobDroppedFallsAsOneCoinForAllItsGoldAndNoGlobeForWhatSumsToNothing) {
    QuorDebugOptions::PlayerInvincible.Set();
    Start();
    const std::vector<Ref<CombatUnit>> first = FirstWave();
    ASSERT_FALSE(first.empty());
    const auto loot = [](InventoryTransaction::DeltaType type, Inventory delta) {
        return New<InventoryTransaction>(type, ItemSourceDB::Get(ItemSourceData::RoomEndXPName), delta);
    };
    // With what its death rolls (a few coins, perhaps one iron) each holds more than 37 coins and less than no iron.
    const Ref<LootManager> manager = Director::Get<LootManager>();
    // Which mob will fall first is not known, so each of them gets the same extra loot.
    for (const Ref<CombatUnit>& mob : first) {
        manager->Controller()->AddLootForUnit(mob->GetID(),
                                              loot(InventoryTransaction::DeltaType::Add, {{"Cur_Soft", 37}}));
        manager->Controller()->AddLootForUnit(mob->GetID(),
                                              loot(InventoryTransaction::DeltaType::Remove, {{"Material_Iron", 5}}));
    }
    // Its death throws out the stored loot: the coins sum to one coin, and an item whose sum is not above 0 (a cost)
    // to nothing.
    const Ref<CombatUnit> dying = FirstToFall(first);
    // The owner is compared with the mob itself when its pickups are counted, so this must happen
    // before it is destroyed.
    StepFor(0.1f);
    ASSERT_TRUE(dying) << "still falling, so that its pickups are known by it";
    // Asked for by owner, since other mobs may have dropped coins of their own by now.
    EXPECT_EQ(CountShots("Prj_LootCoin", dying), 1) << "37 coins and what its death rolled: one coin";
    EXPECT_EQ(CountShots("Prj_LootGlobe", dying), 0) << "the iron sums to less than nothing";
    LootManager::Transactions drops;
    manager->GetPendingTransactionsForUnit(dying->GetID(), drops);
    // One transaction from the death's own roll and the two added above, the 37 coins and the 5
    // iron taken away.
    EXPECT_EQ(drops.size(), 3u) << "the pickups leave the stored loot as it was";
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
    // Unlike a mob, whose Ref turns false soon after its death, the hero must still exist here.
    EXPECT_TRUE(hero) << "she waits for the revive where she fell";
    EXPECT_EQ(menu->CurrentSubMenu(), SubMenuType::Revive) << "a run without the item still has one revive";
    EXPECT_EQ(Director::Get<AccountBattle>()->Result()->DeathCount, 1);
}

} // namespace
