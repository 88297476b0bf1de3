/*
 * Checks the boss bar of the campaign panel against real units in a small combat arena. Opening
 * the bar makes a health controller that follows the room's bosses and counts the health of the
 * minions they have yet to spawn; damage, deaths and spawns then move the fill. A promoted pack
 * can take the bar over with a controller of its own. Expected numbers come from the mob table:
 * 100 for a Brute, 1000 for the Broodmother. One more test checks the music layer picked for a
 * fill.
 */
#include "run/ui/boss_hud_healthbar.h"

#include <optional>

#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/loading/unit_loader.h"
#include "run/bundle_unit_handle.h"
#include "run/chapter_director.h"
#include "run/ui/battle_hud_health_controller.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/campaign_sub_menu.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_run.h"

namespace {

// The arena's mobs with a spawn count: the Broodmother is the boss and brings two Brutes, and a Spitter spawns
// Spitters, two each, without end.
const std::map<std::string, std::string> SHEETS = {
    {"MobStatData",
     "ID,HP,Damage,Speed,Rank,HealthOrbWeightMin,HealthOrbWeightMax,StatType1,StatValue1,StatType2,"
     "StatValue2\n"
     "Brute,100,5,3,1,2,4,,,,\n"
     "Spitter,25,4,4,1,1,3,SpawnEnemy,Spitter,SpawnCount,2\n"
     "Broodmother,1000,8,2,2,4,8,SpawnEnemy,Brute,SpawnCount,2"},
    {"PromotionConfigData", "ID,PromotionAssetName,StatsID,LocName,LocPluralName\nElite,Promo,,Elite,Elites"},
};

class BossHudHealthbarTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(10, 10));
        test::CreateAccount(test::Wearing());
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
        // The chapter is held before its room starts, so the units on the field are those that a
        // test spawns.
        m_Director = test::StartChapterHeldAtPre(m_Room);
        ASSERT_TRUE(m_Director);
        m_Hud = Menus()->OpenMenu<BattleHUDMenu>();
        Settle();
        m_Panel = CampaignSubMenu::Instance();
        ASSERT_TRUE(m_Panel);
        m_Arena.emplace(SHEETS);
    }
    void TearDown() override {
        // TearDown also runs after a fatal assertion in SetUp, and then the arena may not have
        // been made yet.
        if (m_Arena) m_Arena->TearDown();
    }

    Ref<BattleHudHealthController> Controller() {
        // The two stats tell the controller which mob a unit spawns and how many of them, from the
        // StatType columns of the table.
        return New<BattleHudHealthController>(m_Arena->Stat("SpawnEnemy"), m_Arena->Stat("SpawnCount"));
    }
    // Takes all the health that is left and then reports the death to the unit manager, so that
    // listeners to either one hear of it. It works on a unit that has been damaged before, since
    // it reads the current health.
    static void Kill(CombatUnit& unit) {
        float change = 0;
        unit.GetHealth()->HealthChanged(-unit.GetHealth()->GetCurrentHealth(), true, change, nullptr);
        CombatUnitManager::Get()->KillUnit(unit);
    }
    // Lowers the health and leaves the unit registered; the amounts used in these tests stay below
    // the unit's health.
    static void Damage(CombatUnit& unit, float amount) {
        float change = 0;
        unit.GetHealth()->HealthChanged(-amount, false, change, nullptr);
    }

    Ref<test::SelfCompletingRoom> m_Room;
    Ref<ChapterDirector> m_Director;
    Ref<BattleHUDMenu> m_Hud;
    Ref<CampaignSubMenu> m_Panel;
    std::optional<test::CombatArena> m_Arena;
};

TEST_F(BossHudHealthbarTest, TheBossBarCountsTheMinionsToComeAndEmptiesWithTheLastOfThem) {
    // The totals below hold only without a health modifier from the room: 1000 for the boss and 2
    // * 100 for its Brutes make 1200.
    ASSERT_FLOAT_EQ(m_Director->CurrentRoomHPMod(), 0);
    const Ref<CombatUnit> boss = m_Arena->SpawnMob("Broodmother", {0, 0, 4});
    // Loads the Brute without spawning one. None is on the field when the bar opens, yet two are
    // counted in its total.
    m_Arena->LoadMob("Brute");
    Step();
    const Ref<BossHudHealthbar> bar = m_Panel->BossBar();
    ASSERT_TRUE(bar);
    bar->SetActive(true);
    Settle();
    const Ref<BattleHudHealthController> controller = bar->Controller();
    ASSERT_TRUE(controller) << "the bar makes its controller over the room's bosses when it opens";
    EXPECT_FLOAT_EQ(controller->TotalHealth(), 1200);
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 1);
    EXPECT_EQ(controller->ExpectedCount("Brute"), 2);
    Screenshot("battle-hud-boss-bar");

    Kill(*boss);
    // The boss's 1000 are gone, and the two Brutes that have not come yet still stand for 200.
    EXPECT_FLOAT_EQ(controller->CurrentHealth(), 200);
    EXPECT_NEAR(controller->GetHealthPercent01(), 200.0f / 1200, 1e-5f);
    EXPECT_GT(bar->CurrentPercent(), 0) << "the minions still to come keep the bar from emptying";

    // A Brute that the boss did not spawn is not one of the group.
    const Ref<CombatUnit> stranger = m_Arena->SpawnMob("Brute", {3, 0, 3});
    EXPECT_EQ(controller->ExpectedCount("Brute"), 2);
    std::vector<Ref<CombatUnit>> minions;
    // The last argument names the boss as the spawner, which ties these Brutes to the group. Each
    // one moves from the expected count to the living units, so the count falls from 2 to 0 and
    // the health stays the same.
    for (int i = 0; i < 2; ++i)
        minions.push_back(CombatUnitManager::Get()->Spawn(*m_Arena->Loader()->GetUnitHandle("Brute"), {float(i), 0, 2},
                                                          engine::Euler(0, 0, 0), Team::TeamB, false, boss));
    EXPECT_EQ(controller->ExpectedCount("Brute"), 0);
    EXPECT_FLOAT_EQ(controller->CurrentHealth(), 200) << "spawned minions were counted already";
    Damage(*minions[0], 30);
    // 200 less 30. Killing this Brute takes its other 70 and leaves the 100 of the second one.
    EXPECT_FLOAT_EQ(controller->CurrentHealth(), 170);
    Kill(*minions[0]);
    EXPECT_GT(bar->CurrentPercent(), 0);
    Kill(*minions[1]);
    EXPECT_FLOAT_EQ(controller->CurrentHealth(), 0);
    // The stranger is still alive here, so the bar is empty although a Brute stands on the field.
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 0);

    bar->CloseInstant();
    EXPECT_FALSE(bar->Controller()) << "closing the bar drops its controller";
    Kill(*stranger);
}

// The boss room opens its bar with the room, and the boss comes with a later wave: the bar stays full while the first
// wave dies, and follows the boss from its arrival.
TEST_F(BossHudHealthbarTest, TheBarOpenedBeforeItsBossFollowsTheBossAndNotTheFirstWave) {
    const Ref<CombatUnit> firstWave = m_Arena->SpawnMob("Brute", {2, 0, 4});
    Step();
    const Ref<BossHudHealthbar> bar = m_Panel->BossBar();
    bar->SetActive(true);
    Settle();
    const Ref<BattleHudHealthController> controller = bar->Controller();
    ASSERT_TRUE(controller);
    // The controller exists but follows nobody yet. A total of 0 must be shown as a full bar and
    // not as an empty one, which the check after the kill confirms.
    EXPECT_FLOAT_EQ(controller->TotalHealth(), 0);
    Kill(*firstWave);
    Settle();
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 1) << "a mob of the first wave is not the boss";

    const Ref<CombatUnit> boss = m_Arena->SpawnMob("Broodmother", {0, 0, 4});
    EXPECT_FLOAT_EQ(controller->TotalHealth(), 1200) << "the boss is followed from its arrival, with its minions";
    EXPECT_EQ(controller->ExpectedCount("Brute"), 2);
    Settle();
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 1);
    // 600 of 1200 leaves one half. Measured against the boss's own 1000 the bar would show 0.4, so
    // this also proves that the minions are in the total.
    Damage(*boss, 600);
    Settle();
    EXPECT_NEAR(bar->CurrentPercent(), 0.5f, 0.01f);
    // The boss itself was not announced by a spawner, so its arrival leaves no expected count
    // behind.
    EXPECT_EQ(controller->ExpectedCount("Broodmother"), 0);

    const Ref<CombatUnit> second = m_Arena->SpawnMob("Brute", {3, 0, 3});
    EXPECT_FLOAT_EQ(controller->TotalHealth(), 1200) << "a later mob without the boss property is not followed";
    Kill(*second);
    EXPECT_GT(bar->CurrentPercent(), 0);
    bar->CloseInstant();
}

// A promoted pack in the boss room takes the bar over: the bar's own controller goes, so that only the pack moves
// the fill, and closing the bar gives back a pack that has gone.
TEST_F(BossHudHealthbarTest, APromotedPackDrivesTheBarAloneAndIsGivenBackWhenTheBarCloses) {
    const Ref<CombatUnit> boss = m_Arena->SpawnMob("Broodmother", {0, 0, 4});
    const Ref<CombatUnit> brute = m_Arena->SpawnMob("Brute", {2, 0, 4});
    Step();
    const Ref<BossHudHealthbar> bar = m_Panel->BossBar();
    bar->SetActive(true);
    Settle();
    // Held here so that the controller outlives the bar's reference and its state can be read
    // after the bar has let go of it.
    const Ref<BattleHudHealthController> own = bar->Controller();
    ASSERT_TRUE(own);

    const auto handler =
        New<UnitPromotionHandler>(PromotionConfigDB::Get("Elite"), nullptr, std::vector<Ref<AffixData>>{}, "Brute");
    // The pack consists of this one Brute, so its 100 health are the whole bar once the handler is
    // handed over.
    handler->AddUnit(brute, false);
    bar->SetPromoted(handler, {}, "");
    EXPECT_FALSE(bar->Controller()) << "the bar drops its own controller for the pack's";
    EXPECT_FLOAT_EQ(own->TotalHealth(), 0) << "the dropped controller is cleaned up";
    // On the bar's own count this hit would have left 700 of 1200, about 0.58. The bar stays at 1
    // because that controller no longer drives it.
    Damage(*boss, 500);
    Settle();
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 1) << "the boss's own count no longer moves the bar";
    Damage(*brute, 50);
    Settle();
    // 50 of the pack's 100.
    EXPECT_NEAR(bar->CurrentPercent(), 0.5f, 0.01f);

    // The pack goes while the bar is still open, and the bar has to stay open until it is closed
    // by its own call. That close must then undo the link from both sides: the bar forgets the
    // handler, and the handler's controller forgets the bar.
    handler->CleanupInstant();
    EXPECT_FALSE(bar->IsClosed()) << "the pack's controller does not close the boss bar";
    bar->CloseInstant();
    EXPECT_FALSE(bar->PromotedHandler()) << "closing the bar gives back the pack that has gone";
    EXPECT_FALSE(handler->HealthController()->HudBar());
}

TEST_F(BossHudHealthbarTest, ASpawnLoopIsReportedOnceAndDamageTakenBeforeShowsAtOnce) {
    const Ref<CombatUnit> spitter = m_Arena->SpawnMob("Spitter", {0, 0, 4});
    const Ref<CombatUnit> brute = m_Arena->SpawnMob("Brute", {2, 0, 4});
    {
        // The loader has said already that the Spitter's row loops.
        TakeErrors();
        const auto controller = Controller();
        controller->AddUnit(spitter, false);
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("(Spawning loop)?")));
        // 2, 4, ... 256 expected Spitters: the chain stops once the count passes 200.
        EXPECT_EQ(controller->ExpectedCount("Spitter"), 2 + 4 + 8 + 16 + 32 + 64 + 128 + 256);
        controller->CleanupInstant();
    }
    // The Brute is hurt before any controller knows it. The controller must take 100 as the total
    // and 70 as the current health, and not start from a full bar.
    Damage(*brute, 30);
    const auto controller = Controller();
    controller->AddUnit(brute, false);
    EXPECT_NEAR(controller->GetHealthPercent01(), 0.7f, 1e-5f);
    Kill(*brute);
    // Clears what has been reported up to here, so that the one error expected next belongs to the
    // dead unit.
    TakeErrors();
    controller->AddUnit(brute, false);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Tried setting up with the dead unit")));
    // The 100 come from the first time the Brute was added; adding it again after its death must
    // not make them 200.
    EXPECT_FLOAT_EQ(controller->TotalHealth(), 100) << "a dead unit adds nothing";
    controller->CleanupInstant();
}

// Needs neither the arena nor the menus, since the layer is worked out from the fill alone.
TEST(BossHudMusic, TheShownFillMovesTheBossMusicOnlyBelowItsMarks) {
    using Layer = MusicSourceBigBoss::LayerState;
    // Both marks belong to the lower side: 0.66 is already Mid and 0.33 already High, while 0.67
    // and 0.34 are still on the step above. No value means that the fill asks for no layer.
    const std::pair<float, std::optional<Layer>> cases[] = {
        {1, std::nullopt},   {0.67f, std::nullopt}, {0.66f, Layer::Mid},
        {0.34f, Layer::Mid}, {0.33f, Layer::High},  {0, Layer::High},
    };
    for (const auto& [fill, layer] : cases) EXPECT_EQ(BossHudHealthbar::MusicLayerFor(fill), layer) << fill;
}

} // namespace
