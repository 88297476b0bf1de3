#include <string>
#include <vector>

#include "app/states/game_state_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/options/quor_debug_options.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "rooms/encounters/encounter_director.h"
#include "rooms/encounters/wave_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/test_run.h"

namespace {

/// A chapter of two rooms on a starter layout of two waves, with the starter mobs and the boss as its mob set. The
/// second room keeps the run from ending while the test looks at the first.
test::SheetTexts WaveChapter(const std::string& layout, const std::string& mobSet = "Test_Mobs") {
    return {{"ChapterData", "ID,ChapterRoomListID,CostID\nTest,Test,Cost_Chapter"},
            {"ChapterRoomListData",
             "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID\n"
             "Test_0,Test,Room_Waves,RoomSkin_Dusk,RoomEndcap_Door," +
                 mobSet + "\nTest_1,Test,Room_Waves_2,RoomSkin_Dusk,RoomEndcap_Door," + mobSet},
            {"RoomLegacyData", "ID,RoomLayoutID\nRoom_Waves," + layout + "\nRoom_Waves_2," + layout},
            {"RoomSetData", "ID,RoomSetID,RoomID,Weight"},
            {"MobSetData",
             "ID,SetID,MobID\nTest_Gnasher,Test_Mobs,Gnasher\nTest_Spitter,Test_Mobs,Spitter\n"
             "Test_Grimhorn,Test_Mobs,Grimhorn"},
            {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}};
}

/// Plays a run of the game's own states, offline.
class EncounterRunTest : public EngineTest {
protected:
    void Start(const test::SheetTexts& sheets, const std::string& chapter = "Test") {
        test::LoadAccountTables(sheets);
        test::CreateAccount({{"Cur_Energy", 20}});
        test::OpenStarterMenus();
        Step();
        BattleMessage::RegisterAction(
            BattleMessage::Type::WaveComplete,
            [this](const BattleMessage::WaveCompleteData& data) { m_Started.push_back(data.WaveCount); });
        test::SelfCompletingRoom::JoinEveryRun();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), chapter, "1", {}));
    }
    static bool IsIn(GameState state) {
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    static std::vector<std::string> Kinds(const std::vector<Ref<CombatUnit>>& units) {
        std::vector<std::string> kinds;
        for (const auto& unit : units) kinds.push_back(unit->Data()->ID());
        std::ranges::sort(kinds);
        return kinds;
    }
    static std::vector<Ref<CombatUnit>> LivingEnemies() {
        std::vector<Ref<CombatUnit>> enemies;
        for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
            if (unit && unit->GetTeam() == Team::TeamB && !unit->GetHealth()->IsDead()) enemies.push_back(unit);
        }
        return enemies;
    }
    /// Kills the units and lets them go, as their death would.
    static void Kill(const std::vector<Ref<CombatUnit>>& units) {
        for (const Ref<CombatUnit>& unit : units) {
            float delta = 0;
            unit->GetHealth()->HealthChanged(-10000, true, delta, nullptr);
            CombatUnitManager::Get()->Despawn(unit->GetID(), false);
        }
    }

    std::vector<int> m_Started;
    test::RoomStateLog m_Log;
};

TEST_F(EncounterRunTest, ARoomFillsWithTheStarterMobsInTwoWavesAndCompletesOnceClear) {
    Start(WaveChapter("RoomLayout_Waves_A"));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), 2);
    std::vector<Ref<CombatUnit>> first = LivingEnemies();
    EXPECT_EQ(first.size(), 4u) << "two melee and two ranged spawners, and a budget for each";
    EXPECT_EQ(Kinds(first), (std::vector<std::string>{"Gnasher", "Gnasher", "Spitter", "Spitter"}))
        << "the boss is too big for their spawners";

    Kill(first);
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(LivingEnemies().size(), 4u);
    EXPECT_TRUE(waves->IsHoldingRoom());
    EXPECT_EQ(Director::Get<ChapterDirector>()->RoomState(), RoomStates::Active);

    Kill(LivingEnemies());
    const auto completed = [&] { return std::ranges::count(m_Log.States, std::string("0:Complete")) == 1; };
    EXPECT_FALSE(StepUntil(completed, 1.9f)) << "two seconds without an enemy first";
    EXPECT_TRUE(StepUntil(completed, 0.2f));
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2}));
}

TEST_F(EncounterRunTest, ChapterOneBeginsWithTwoWavesOfTheStarterMobs) {
    // The free ability of the first room would hold the battle paused in its menu.
    QuorDebugOptions::SkipLevelUpSequence.Set();
    Start({}, "Chapter01");
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), 2);
    EXPECT_EQ(LivingEnemies().size(), 4u);
}

TEST_F(EncounterRunTest, TheBossRoomSendsGrimhornWithItsSecondWave) {
    Start(WaveChapter("RoomLayout_Boss01"));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(Kinds(LivingEnemies()), (std::vector<std::string>{"Gnasher", "Gnasher", "Spitter", "Spitter"}));
    Kill(LivingEnemies());
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 20));
    const std::vector<std::string> second = Kinds(LivingEnemies());
    EXPECT_EQ(std::ranges::count(second, std::string("Grimhorn")), 1) << testing::PrintToString(second);
    StepFor(1.5f);
    test::SaveScreenshot("chapter01-boss");
}

/// A later room of the first chapter, with the waves its layout gives.
struct ChapterRoom {
    const char* Layout;
    int Waves;
};

class ChapterRoomTest : public EncounterRunTest, public testing::WithParamInterface<ChapterRoom> {};

TEST_P(ChapterRoomTest, FillsInItsOwnWaves) {
    Start(WaveChapter(GetParam().Layout));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), GetParam().Waves);
    EXPECT_EQ(waves->EnemySpawners().size(), 5u);
    EXPECT_FALSE(LivingEnemies().empty());
    StepFor(1);
    test::SaveScreenshot(Concat("chapter01-", GetParam().Layout));
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, ChapterRoomTest,
                         testing::Values(ChapterRoom{"RoomLayout_Waves_C", 3}, ChapterRoom{"RoomLayout_Waves_D", 2}),
                         [](const auto& info) { return std::string(info.param.Layout); });

} // namespace
