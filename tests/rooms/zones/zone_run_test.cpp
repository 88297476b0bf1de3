/*
 * Plays whole battles through the game loop and checks the zones in them: waves that follow one
 * another by time, the hero's stay in a zone, reuse of zone objects, a move to a room without
 * zones, a row too large for its room, and points zones in and out of an event. The base fixture
 * writes the sheets, starts the run and returns when the first wave is placed. Derived fixtures
 * change the run by overriding the zone rows, the sheets or the context, which SetUp asks for.
 * Tests then move the hero, step time and read the result from the wave director and its spawner.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "app/states/game_state_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/options/quor_debug_options.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/puzzles/room_item_switch.h"
#include "rooms/zones/zone_behaviour.h"
#include "rooms/zones/zone_data.h"
#include "rooms/zones/zone_settings.h"
#include "rooms/zones/zone_timers.h"
#include "rooms/zones/zone_wave_director.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/room_locks.h"
#include "run/ui/readouts/battle_readout_settings.h"
#include "support/account_test.h"
#include "support/elite_run.h"
#include "support/test_run.h"
#include "support/zone_control.h"

namespace {

/// Keeps the zone room from completing while the test looks at it.
class HoldRoom : public IRoomLock {};

/// A run of two rooms: the starter zone room with a group of three timed waves, then a wave room without zones.
class ZoneRunTest : public EngineTest {
protected:
    // The order matters: sheets are finished before the tables are loaded, the account is created
    // after them, and the listener is in place before the battle starts. The asserts end the
    // set-up early if the battle or the first wave doesn't come in time.
    void SetUp() override {
        test::SheetTexts sheets = test::EliteChapterSheets(2);
        sheets["ChapterRoomListData"] =
            "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID\n"
            "Test_0,Test,RoomLayout_Zones,RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs\n"
            "Test_1,Test,RoomLayout_Waves_A,RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs";
        sheets["ZoneWaveData"] =
            "ID,WaveGroupID,WaveNum,ZoneRewardID,MinZones,MaxZones,Duration,DisableAnticTime\n" + ZoneRows();
        // Called after the base sheets are filled in, so an override can replace those as well as
        // add others.
        EditSheets(sheets);
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::OpenStarterMenus();
        Step();
        // Tests let waves run for half a minute and more, so the enemies are kept idle and the
        // hero unhurt to keep the run from ending early.
        QuorDebugOptions::DisableAITeamB.Set();
        QuorDebugOptions::PlayerInvincible.Set();
        m_Room = test::SelfCompletingRoom::JoinEveryRun();
        // Registered before the run starts, so that the first wave is counted too.
        BattleMessage::RegisterAction(BattleMessage::Type::ZoneEnable,
                                      [this](const BattleMessage::ZoneStatusData&) { ++m_Enabled; });
        AccountBattle::StartNewBattle(MakeContext());
        ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
        // Without this lock the room could complete and take its zones away while a test is still
        // stepping through waves.
        Director::Get<ChapterDirector>()->AddCompletionLock(m_Hold);
        m_Zones = Director::Get<Rooms::ZoneWaveDirector>();
        ASSERT_TRUE(m_Zones);
        // Every test starts with wave one placed, so Placed().front() can be used at once.
        ASSERT_TRUE(StepUntil([this] { return m_Zones->TotalWaveCounter() == 1; }, 20));
    }
    virtual void EditSheets(test::SheetTexts&) const {}
    virtual Ref<BattleContext> MakeContext() const {
        return BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {});
    }
    /// The rows of the room's group: three timed waves of 30, 20 and 20 seconds.
    virtual std::string ZoneRows() const {
        return "W1,Zones_Starter,1,Reward_Haste,4,4,30,5\nW2,Zones_Starter,2,Reward_Haste,2,2,20,5\n"
               "W3,Zones_Starter,3,Reward_Haste,2,2,20,5";
    }
    static bool IsIn(GameState state) {
        // The state alone isn't enough: the change to it must also be complete before the test
        // goes on.
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    /// The zones placed now, with the wave counter they were given.
    std::vector<Ref<ZoneBehaviour>> Placed() const {
        std::vector<Ref<ZoneBehaviour>> placed;
        // The spawner keeps zones that were put away, so only those active in the scene count as
        // placed.
        for (const Ref<ZoneBehaviour>& zone : m_Zones->Spawner()->Zones())
            if (zone->GetSceneObject()->ActiveInHierarchy()) placed.push_back(zone);
        return placed;
    }
    static Ref<CombatUnit> Hero() { return CombatUnitManager::Get()->GetMainPlayer(); }
    static void PutHero(Vector3 at) { Hero()->GetTransform()->SetPosition(at); }

    Ref<test::SelfCompletingRoom> m_Room;
    // Kept as a member because taking the lock off needs the same object that put it on.
    const Ref<HoldRoom> m_Hold = New<HoldRoom>();
    Ref<Rooms::ZoneWaveDirector> m_Zones;
    int m_Enabled = 0;
};

TEST_F(ZoneRunTest, TimedWavesCycleOnDifferentPressZonesAndLoopToTheFirst) {
    std::vector<int> placed = {static_cast<int>(Placed().size())};
    // The number a zone carries starts at 0, while the director's total is already 1 for the same
    // wave.
    std::vector<int> counters = {Placed().front()->WaveNum()};
    std::vector<Ref<Rooms::RoomItemSwitchPressZone>> last;
    for (const auto& zone : Placed()) last.push_back(zone->CurrentRoomItemSwitchPressZone());
    // The durations of waves 1, 2 and 3: each is the wait until the next wave is placed.
    for (const float seconds : {30.0f, 20.0f, 20.0f}) {
        const int before = m_Zones->TotalWaveCounter();
        // Game time runs behind stepped time while hits hold the game still, so the bound is loose.
        ASSERT_TRUE(StepUntil([&] { return m_Zones->TotalWaveCounter() == before + 1; }, seconds * 2));
        placed.push_back(static_cast<int>(Placed().size()));
        counters.push_back(Placed().front()->WaveNum());
        // Three entries mean that wave 3 was just placed, the one change where this can hold. Wave
        // 2 took two of the four press zones, leaving two free for wave 3. Waves 1 and 4 take all
        // four, so they must overlap with their neighbours.
        if (placed.size() == 3) {
            for (const auto& zone : Placed())
                EXPECT_EQ(std::ranges::count(last, zone->CurrentRoomItemSwitchPressZone()), 0)
                    << "a wave keeps off the press zones of the wave just before it while others are free";
        }
        // Only the wave just before is avoided, so older press zones are dropped.
        last.clear();
        for (const auto& zone : Placed()) last.push_back(zone->CurrentRoomItemSwitchPressZone());
    }
    EXPECT_EQ(placed, (std::vector<int>{4, 2, 2, 4})) << "waves 1, 2, 3, then 1 again";
    // The number keeps rising when the group loops: the fourth wave repeats row 1 but carries 3,
    // not 0.
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_Zones->Spawner()->Zones().size(), 4u) << "zones are reused, and made only when a wave wants more";
    // One message for each of the four waves, not one for each zone.
    EXPECT_EQ(m_Enabled, 4);
    EXPECT_TRUE(Cast<Rooms::RoomZoneTimer>(m_Zones->ZoneTimer()));
}

TEST_F(ZoneRunTest, TimeInsideCarriesOverAndTheRingShowsAtMostNinetySevenHundredths) {
    const Ref<ZoneBehaviour> zone = Placed().front();
    const Vector3 centre = zone->CurrentRoomItemSwitchPressZone()->GetTransform()->Position();
    PutHero(centre);
    // Entering is noticed while stepping, not when the hero is moved.
    Step(2);
    ASSERT_TRUE(zone->IsEntered());
    EXPECT_NEAR(zone->Ring()->Fill(), 0.97f, 1e-3f) << "a fresh timer shows the capped fill";
    // The two frames already spent inside are taken off, so the stay adds up to 1.5 s of the 2 s
    // period.
    StepFor(1.5f - 2 * FrameSeconds);
    EXPECT_FALSE(zone->ZoneSettings()->Current()) << "no tick before the two seconds";
    PutHero(centre + Vector3{6, 0, 6});
    Step(2);
    EXPECT_FALSE(zone->IsEntered());
    // Longer than a whole period, so a timer that kept running outside would not still have half a
    // second to go.
    StepFor(3);
    PutHero(centre);
    Step(1);
    // With 1.5 s kept, 0.5 s remain. A timer reset on leaving would need the full 2 s and miss the
    // limit of 0.6 s.
    EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(zone->ZoneSettings()->Current()); }, 0.6f))
        << "the first tick 0.5 s after coming back";
    // The tick starts a new period, so the timer is close to zero again.
    EXPECT_LT(zone->PeriodTimer(), 0.2f);
}

TEST_F(ZoneRunTest, AZonePutAwayWithTheHeroInItReportsHerStay) {
    // The next wave wants two zones, and the first two are reused: the last one is put away with the hero in it.
    const Ref<ZoneBehaviour> zone = Placed().back();
    PutHero(zone->CurrentRoomItemSwitchPressZone()->GetTransform()->Position());
    Step(2);
    ASSERT_TRUE(zone->IsEntered());
    // The wave lasts 30 s of game time; the limit is doubled because game time can run behind
    // stepped time.
    ASSERT_TRUE(StepUntil([this] { return m_Zones->TotalWaveCounter() == 2; }, 60));
    ASSERT_FALSE(zone->GetSceneObject()->ActiveInHierarchy());
    // The hero never walked out: putting the zone away has to end the stay itself.
    EXPECT_FALSE(zone->IsEntered());
    EXPECT_GT(Director::Get<AccountBattle>()->Result()->GetTotalZoneTime(), 5000)
        << "her stay, counted while the zone ticks";
}

TEST_F(ZoneRunTest, ARoomWithoutZonesForgetsTheLastZoneRoom) {
    // Makes sure there is a wave to forget, or the checks after the move would prove nothing.
    ASSERT_TRUE(m_Zones->CurrentZoneWave());
    const auto chapter = Director::Get<ChapterDirector>();
    // From here the zone room may complete, which SetUp's lock had prevented.
    chapter->RemoveCompletionLock(m_Hold);
    // The condition also does the work: whenever it is checked it kills the living enemies, so
    // that ones that appear later don't hold up the rooms.
    ASSERT_TRUE(StepUntil(
        [&] {
            test::KillUnits(test::LivingEnemies());
            return chapter->CurrentRoomIndex() == 1 && chapter->RoomState() == RoomStates::Active;
        },
        120));
    EXPECT_FALSE(m_Zones->CurrentZoneWave()) << "cleared at the teardown and kept clear in a room without a group";
    EXPECT_TRUE(m_Zones->Spawner()->Zones().empty());
    const int counter = m_Zones->TotalWaveCounter();
    // Longer than the longest wave, 30 s, so a zone timer left running would have placed another
    // wave by now.
    StepFor(35);
    EXPECT_EQ(m_Zones->TotalWaveCounter(), counter) << "no wave is placed on the old press zones";
}

/// A group whose first wave wants more zones than the room's four press zones.
class GreedyZoneRunTest : public ZoneRunTest {
protected:
    // Even the minimum of 5 is over the four press zones, so no allowed number of zones would fit.
    std::string ZoneRows() const override { return "W1,Zones_Starter,1,Reward_Haste,5,6,30,5"; }
};

TEST_F(GreedyZoneRunTest, ARowThatWantsMoreZonesThanPressZonesIsCutToWhatFits) {
    // SetUp has already waited for this wave, so the cut row still gives a full wave and doesn't
    // stop the run.
    EXPECT_EQ(Placed().size(), 4u);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "said once, naming the row";
    EXPECT_NE(errors[0].find("[ZoneSpawner] W1 MaxZones 6 is more than the 4 press zones"), std::string::npos)
        << errors[0];
}

/// One untimed wave of points zones in a run of a zone-control event, whose points are the currency "Cur_EvPoints".
class PointsZoneRunTest : public ZoneRunTest {
protected:
    // A duration of 0 makes the wave untimed, so the zones stay in place for as long as a test
    // stands in them.
    std::string ZoneRows() const override { return "W1,Zones_Starter,1,Reward_Points,4,4,0,0"; }
    void EditSheets(test::SheetTexts& sheets) const override {
        // Reward_Points has a period of 1 s, which sets the pace of the ticks counted below.
        sheets["ZoneRewardData"] =
            "ID,ZoneSettingsID,DurationPerPeriod\nReward_Haste,ZoneKind_Haste,2\nReward_Points,ZoneKind_Points,1";
        // The entry replaces the whole table, so the existing rows are read in first and the
        // event's currency is added as one more. The path is relative, so the test must run from
        // the directory that holds assets.
        std::ifstream currencies("assets/tables/Base/ItemData/CurrencyData.csv");
        sheets["CurrencyData"] = std::string(std::istreambuf_iterator<char>(currencies), {}) +
                                 "\nCur_EvPoints,Cur_Soft_Name,Cur_Soft_Desc,Icon_Cur_Soft";
        test::AddZoneControlComponent(sheets, "Cur_EvPoints");
    }
    Ref<BattleContext> MakeContext() const override {
        const Ref<BattleContext> context =
            BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", "Ev_Zones", {}, {});
        // The sheets describe the event either way; only this call makes the run take part in it.
        if (JoinsEvent()) test::JoinZoneControlEvent(*context);
        return context;
    }
    virtual bool JoinsEvent() const { return true; }

    /// Stands the hero in the first zone for that long, and gives the event points that the run's loot was given.
    int PointsFor(float seconds) {
        int points = 0;
        const auto listen = [&points](const BattleMessage::LootTransactionData& data) {
            points += data.Transaction->Delta.Quantity("Cur_EvPoints");
        };
        BattleMessage::RegisterAction(BattleMessage::Type::LootTransaction, listen);
        PutHero(Placed().front()->CurrentRoomItemSwitchPressZone()->GetTransform()->Position());
        StepFor(seconds);
        // The listener refers to the local total, so it must be removed before the function
        // returns.
        BattleMessage::DeregisterAction(BattleMessage::Type::LootTransaction, listen);
        return points;
    }
};

TEST_F(PointsZoneRunTest, StandingInAPointsZoneGivesTheEventsPointsAtEachTick) {
    const Ref<ZoneBehaviour> zone = Placed().front();
    // A tick for each second inside, of five points each.
    EXPECT_EQ(PointsFor(3.5f), 3 * 5);
    // Read after the stay, because a zone has no current passive before its first tick.
    EXPECT_EQ(Cast<ZonePointsPassive>(zone->ZoneSettings()->Current())->EventPointsID(), "Cur_EvPoints");
    const auto readout = Cast<SOBattleReadoutItemData>(zone->ZoneSettings()->BattleReadoutSettings());
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->GetData()->ID(), "Cur_EvPoints") << "the HUD shows the event's points";
    EXPECT_TRUE(Director::Get<Rooms::WaveController>()->ZoneControl()) << "the waves found the event's zone control";
}

/// The same zones in an event run that has no zone control.
class PointsZoneWithoutEventTest : public PointsZoneRunTest {
protected:
    // Changes the context only, so the rows, sheets and currency are the same as in the test that
    // gives points.
    bool JoinsEvent() const override { return false; }
};

TEST_F(PointsZoneWithoutEventTest, APointsZoneOutsideAZoneControlEventFailsItsInitialisationAndGivesNothing) {
    // Two seconds cover at least one whole period of 1 s, so a working zone would have given
    // points.
    EXPECT_EQ(PointsFor(2), 0);
    std::vector<std::string> errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    // Looks for the message among all the errors, so the number of zones that report it is left
    // open.
    EXPECT_THAT(errors,
                testing::Contains(testing::HasSubstr("[ZonePointsProcess] No active EventComponent found for zone")));
}

} // namespace
