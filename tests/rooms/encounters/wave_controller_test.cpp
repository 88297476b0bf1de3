/*
 * Runs the wave controller through room setup, activation and simulated time, and checks when
 * waves start and when the room is let go. The fixture records the wave numbers of two battle
 * messages in lists that the tests compare. Enemies come only from the tests, as the spawners add
 * none, so a test decides whether a wave is held back by a living enemy. Spawners must be set
 * before StartRoom, since setup may already start the first wave.
 */
#include "rooms/encounters/wave_controller.h"

#include <map>
#include <string>
#include <vector>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "engine/scene/scene_object.h"
#include "rooms/spawners/room_item_spawner_mob_role.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/engine_test.h"

namespace {

/// The cap of a wave's cost plus that of one living enemy.
std::map<std::string, std::string> Cap(int total) {
    return {{"GlobalTunableData", "ID,Value\nMaxEncounterCost_WaveTotal," + std::to_string(total)}};
}

class WaveControllerTest : public EngineTest {
protected:
    // Members initialise in declaration order, so the arena takes the sheets before the controller
    // is fetched or created.
    explicit WaveControllerTest(const std::map<std::string, std::string>& sheets = Cap(10))
        : m_Arena(sheets), m_Controller(Director::GetOrCreate<Rooms::WaveController>()) {
        BattleMessage::RegisterAction(
            BattleMessage::Type::WaveComplete,
            [this](const BattleMessage::WaveCompleteData& data) { m_Started.push_back(data.WaveCount); });
        BattleMessage::RegisterAction(BattleMessage::Type::WaveSpawnEnded,
                                      [this](const BattleMessage::WaveSpawnEndData& data) {
                                          m_SpawnEnded.push_back(data.CompleteData.WaveCount);
                                      });
    }
    void TearDown() override {
        Director::Destroy<Rooms::WaveController>();
        m_Arena.TearDown();
    }

    /// Spawners without a mob for any wave report at once, which leaves the enemies to the test.
    void WithSpawners(int count) {
        std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> spawners;
        for (int i = 0; i < count; ++i)
            spawners.push_back(engine::SceneObject::Create("Spawner")->AddComponent<Rooms::RoomItemSpawnerMobRole>());
        m_Controller->SetEnemySpawners(std::move(spawners));
    }
    void StartRoom(float waveTime, int waves, float preStart = 0) {
        // Loading steps frames, which would run the room's clock.
        m_Arena.LoadMob("Brute");
        m_Arena.LoadMob("Spitter");
        m_Controller->OnRoomSetup(waveTime, waves, preStart);
        m_Controller->OnRoomActive();
    }

    test::CombatArena m_Arena;
    Ref<Rooms::WaveController> m_Controller;
    std::vector<int> m_Started;
    std::vector<int> m_SpawnEnded;
};

TEST_F(WaveControllerTest, WavesFollowTheWaveTimeAndTheRoomIsReleasedTwoSecondsAfterTheLastEnemy) {
    WithSpawners(2);
    // While this enemy lives, only the wave time can bring in wave 2: not yet at 19 s, but by 21
    // s.
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {});
    StartRoom(20, 3);
    EXPECT_EQ(m_Started, std::vector<int>{1}) << "no pre-start time: the first wave starts in the setup";
    StepFor(19);
    EXPECT_EQ(m_Started, std::vector<int>{1}) << "an enemy lives and the wave time runs";
    StepFor(2);
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2})) << "the wave time is up";

    brute->GetSceneObject()->SetActive(false);
    engine::DestroyImmediate(brute->GetSceneObject());
    // Two frames are far less than the 20 s wave time, so wave 3 can only come from the room being
    // empty.
    Step(2);
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2, 3})) << "no enemy left";
    EXPECT_TRUE(m_Controller->IsHoldingRoom());

    StepFor(1.5f);
    // The enemy arrives 1.5 s into the two-second grace. Without a restart the room would be
    // released by the 3 s mark checked next.
    const Ref<CombatUnit> late = m_Arena.SpawnMob("Spitter", {});
    StepFor(1.5f);
    EXPECT_TRUE(m_Controller->IsHoldingRoom()) << "a late enemy restarts the grace";
    engine::DestroyImmediate(late->GetSceneObject());
    // 1.9 s and then 2.1 s after the last enemy bracket the two-second grace.
    StepFor(1.9f);
    EXPECT_TRUE(m_Controller->IsHoldingRoom());
    StepFor(0.2f);
    EXPECT_FALSE(m_Controller->IsHoldingRoom());
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2, 3}));
}

TEST_F(WaveControllerTest, ARoomWithoutWavesTakesNoLockAndAPreStartDelaysTheFirstWave) {
    WithSpawners(1);
    StartRoom(20, 0);
    EXPECT_FALSE(m_Controller->IsHoldingRoom());
    StepFor(1);
    EXPECT_TRUE(m_Started.empty());

    StartRoom(20, 2, 3);
    EXPECT_TRUE(m_Controller->IsHoldingRoom());
    StepFor(2.9f);
    EXPECT_TRUE(m_Started.empty());
    StepFor(0.2f);
    // Only the first entry is compared, so it does not matter whether wave 2 has already followed
    // in the empty room.
    EXPECT_EQ(m_Started.front(), 1);
}

/// No cap: the tunable is missing and reads 0.
class UncappedWaveControllerTest : public WaveControllerTest {
protected:
    // The braces pass an empty map in place of the default Cap(10), so no tunable sheet reaches
    // the arena.
    UncappedWaveControllerTest() : WaveControllerTest({}) {}
};

// Without spawners a wave would never end its spawning; with a cap of 0 no wave after the first would ever be
// released. The room must still complete.
TEST_F(UncappedWaveControllerTest, NoSpawnersAndAMissingCapStillLetAClearedRoomComplete) {
    WithSpawners(0);
    StartRoom(5, 2);
    // This message carries 0 where the started list holds 1, so the numbers of the two lists do
    // not line up.
    EXPECT_EQ(m_SpawnEnded, std::vector<int>{0});
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {});
    // 6 s exceeds the wave time of 5 s, so the clock alone does not release wave 2 here.
    StepFor(6);
    EXPECT_EQ(m_Started, std::vector<int>{1}) << "a living enemy still waits for the cap";
    engine::DestroyImmediate(brute->GetSceneObject());
    StepFor(1);
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2}));
    StepFor(2.5f);
    EXPECT_FALSE(m_Controller->IsHoldingRoom());
}

} // namespace
