/*
 * Checks how EncounterDirector turns a room layout and a mob set into the waves that
 * WaveController holds, and what remains there when it cannot. The sheets are the fixture's own,
 * and the debug option that names the mob set has to be filled before the room's setup begins. One
 * test calls RoomSetup directly to watch the loading, the other goes through the test room's
 * states from a good room to two failing ones.
 */
#include "rooms/encounters/encounter_director.h"

#include <map>
#include <string>

#include "core/options/quor_debug_options.h"
#include "rooms/encounters/wave_controller.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/test_room.h"

namespace {

std::map<std::string, std::string> Sheets() {
    return {{"MobSetData", "ID,SetID,MobID\nArena_Brute,Arena,Brute\nArena_Spitter,Arena,Spitter"},
            {"GlobalTunableData",
             "ID,Value\nMaxEncounterCost,100\nMaxEncounterCost_WaveSingle,60\n"
             "MaxEncounterCost_WaveTotal,120"}};
}

/// Rooms built by the test room, without a run: the mob set comes from the debug option.
class EncounterDirectorTest : public EngineTest {
protected:
    EncounterDirectorTest() : m_Arena(Sheets()), m_Director(Director::GetOrCreate<EncounterDirector>()) {
        // The message is counted as a wave being released: the count is already 1 when the setup
        // ends, with no mob killed.
        BattleMessage::RegisterAction(BattleMessage::Type::WaveComplete,
                                      [this](const BattleMessage::WaveCompleteData&) { ++m_WavesStarted; });
    }
    void TearDown() override {
        // The option is not part of the fixture and would otherwise carry its mob set into the
        // next test.
        QuorDebugOptions::BattleTestMobSet.SetString("");
        m_Arena.TearDown();
    }
    Ref<Rooms::WaveController> Waves() const { return Director::GetOrCreate<Rooms::WaveController>(); }

    test::CombatArena m_Arena;
    test::TestRoom m_Room;
    Ref<EncounterDirector> m_Director;
    int m_WavesStarted = 0;
};

TEST_F(EncounterDirectorTest, TheSetupEndsOnlyOnceTheWaveControllerHasTheLoadedWaves) {
    QuorDebugOptions::BattleTestMobSet.SetString("Arena");
    ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_Waves_A")));
    EXPECT_TRUE(m_Director->IsSetupComplete()) << "nothing is set up before the first room";
    m_Director->RoomSetup();
    EXPECT_FALSE(m_Director->IsSetupComplete()) << "the mobs are still loading";
    EXPECT_EQ(Waves()->TotalWaves(), 0);
    ASSERT_TRUE(StepUntil([&] { return m_Director->IsSetupComplete(); }, 5));
    EXPECT_EQ(Waves()->TotalWaves(), 2);
    EXPECT_EQ(Waves()->EnemySpawners().size(), 4u);
    EXPECT_EQ(m_WavesStarted, 1) << "no delay before the first wave";
    EXPECT_TRUE(Waves()->IsHoldingRoom());
}

// A room whose encounter cannot be built must not keep the last room's waves and spawners, nor hang.
TEST_F(EncounterDirectorTest, ARoomWhoseEncounterCannotBeBuiltRunsWithoutWaves) {
    QuorDebugOptions::BattleTestMobSet.SetString("Arena");
    ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_Waves_A")));
    // A good room comes first, so that there are two waves which the failing rooms could wrongly
    // keep.
    ASSERT_GE(m_Room.Setup(300), 0);
    ASSERT_EQ(Waves()->TotalWaves(), 2);
    m_Room.Pre();
    m_Room.Active();
    m_Room.Complete();
    m_Room.Post();
    m_Room.Teardown();

    for (const std::string mobSet : {"NoSuchSet", ""}) {
        SCOPED_TRACE(mobSet);
        QuorDebugOptions::BattleTestMobSet.SetString(mobSet);
        ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_Waves_B")));
        EXPECT_GE(m_Room.Setup(), 0);
        const auto errors = TakeErrors();
        // Each failing room logs exactly one error: an unknown set is named in it, while a room
        // with no set gets the general message.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(mobSet.empty() ? "Cannot use legecy or new system to build encounter for"
                                                : "was not given valid Mob Set ID NoSuchSet"),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(Waves()->TotalWaves(), 0);
        EXPECT_TRUE(Waves()->EnemySpawners().empty());
        // Without waves nothing may hold the room, or it could not complete.
        EXPECT_FALSE(Waves()->IsHoldingRoom());
        m_Room.Teardown();
    }
}

} // namespace
