/*
 * Feeds small inline tables to the zone databases and checks what their static lookups and the
 * validation report make of them, then runs a zone timer by hand. Tables have to be loaded before
 * a lookup, because the lookups take no table argument and read what was loaded last. The timer
 * part collects the routed zone messages in a list while frames are stepped and the timer is
 * ticked once after each, so the moment of a message can be tied to the time left.
 */
#include <string>
#include <vector>

#include "rooms/zones/zone_data.h"
#include "rooms/zones/zone_timers.h"
#include "run/battle_message.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

class ZoneTablesTest : public EngineTest {};

TEST_F(ZoneTablesTest, TheMultiplierIsThatOfTheLastRowReachedAndOneForAnUnknownGroup) {
    test::LoadTables(
        {{"ZoneWaveBonusMultiplierData",
          "ID,ZoneWaveMultiplierGroupID,Wave,Multiplier\nM1,Bonus,1,1.0\nM3,Bonus,3,1.5\nM5,Bonus,5,2.0"}});
    // The rows begin at waves 1, 3 and 5, so wave 4 takes the 1.5 of the row for wave 3. Wave 0
    // lies before the first row and still gives 1 with true. Wave 7 lies past the last row: it
    // gets that row's 2.0, but the call returns false.
    const struct {
        int wave;
        float multiplier;
        bool result;
    } cases[] = {{0, 1.0f, true}, {2, 1.0f, true}, {4, 1.5f, true}, {7, 2.0f, false}};
    for (const auto& c : cases) {
        // Starts at 0, which is in no row, so a lookup that left its output untouched would fail
        // the comparison.
        float multiplier = 0;
        EXPECT_EQ(ZoneWaveBonusMultiplierDB::TryGetWaveMultiplier("Bonus", c.wave, multiplier), c.result) << c.wave;
        EXPECT_FLOAT_EQ(multiplier, c.multiplier) << c.wave;
    }
    float multiplier = 0;
    EXPECT_FALSE(ZoneWaveBonusMultiplierDB::TryGetWaveMultiplier("Nowhere", 3, multiplier));
    EXPECT_FLOAT_EQ(multiplier, 1) << "a caller that uses it anyway leaves the points alone";
    // Exactly one error is expected: the false of wave 7 above logs nothing, only the unknown
    // group does.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GroupID Nowhere was not found in ZoneWaveBonusMultiplierData"), std::string::npos);
}

TEST_F(ZoneTablesTest, AGroupsRowsMakeItsWavesAndBadRowsAreReported) {
    // Gaps has two waves numbered 1 and 3, where the message asks for 1-2. NoAntic runs 10 seconds
    // with a DisableAnticTime of 0. The waves of Untimed have a duration of 0 or a blank one,
    // which both count as not timed.
    const std::string report = test::ValidateTables(
        {{"RoomLegacyData", "ID,RoomLayoutID\nRoom_A,RoomLayout_11x21"},
         {"ZoneWaveGroupData", "ID,LegacyRoomID\nTimed,Room_A\nUntimed,\nGaps,\nNoAntic,\nLost,Room_Z"},
         {"ZoneRewardData", "ID,ZoneSettingsID,DurationPerPeriod\nReward,,2\nNoPeriod,,0"},
         {"ZoneWaveData",
          "ID,WaveGroupID,WaveNum,ZoneRewardID,MinZones,MaxZones,Duration,DisableAnticTime\n"
          "T1,Timed,1,Reward,1,2,30,5\nT1b,Timed,1,Reward,0,1,,\nT2,Timed,2,Reward,1,1,20,5\n"
          "T3,Timed,3,Reward,1,1,20,5\n"
          "U1,Untimed,1,Reward,1,1,0,\nU2,Untimed,2,Reward,1,1,,\n"
          "G1,Gaps,1,Reward,1,1,,\nG3,Gaps,3,Reward,1,1,,\n"
          "N1,NoAntic,1,Reward,1,1,10,0\n"
          "BadMax,Untimed,2,Reward,0,0,,\nBadMin,Untimed,2,Reward,3,2,,\nNoReward,Untimed,2,Nothing,1,1,,\n"
          "Orphan,Missing,1,Reward,1,1,,"}});
    for (const char* expected : {"Lost contains an invalid Room_Z",
                                 "[RoomZoneRewardData] NoPeriod Must have a DurationPerPeriod greater than 0",
                                 "[RoomZoneControlData] BadMax MaxZones must be greater than 0",
                                 "[RoomZoneControlData] BadMin MaxZones must be greater or equal than MinZones",
                                 "[RoomZoneControlData] NoReward ZoneRewardID Nothing is not contained in ZoneRewardDB",
                                 "[ZoneWaveDB] Orphan the WaveGroupID does not exist in ZoneWaveGroupDB",
                                 "[ZoneWaveDB] Gaps the WaveGroupID's WavNum is not properly enumerated 1-2",
                                 "[ZoneWaveDB] NoAntic wave 1 is timed, but it has no DisableAnticTime"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    // The search is case-sensitive, so "Timed" matches neither the group name Untimed nor the
    // words "is timed" in the report on NoAntic.
    for (const char* sound : {"Timed", "Untimed "}) EXPECT_EQ(report.find(sound), std::string::npos) << report;

    const OrderedMap<int, Ref<ZoneWave>>& waves = ZoneWaveDB::GetCollection("Timed")->GetWaves();
    // Four rows give three waves, because T1 and T1b share wave 1.
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves.at(1)->WaveItems().size(), 2u) << "every row of the wave, the first included";
    EXPECT_FLOAT_EQ(waves.at(1)->Duration(), 30) << "only the wave's first row counts";
    EXPECT_TRUE(waves.at(3)->IsTimedZone());
    std::string group;
    EXPECT_TRUE(ZoneWaveGroupDB::TryGetByLegacyRoomID("Room_A", group));
    EXPECT_EQ(group, "Timed");
}

TEST_F(ZoneTablesTest, ATimedWaveWarnsOnceAndFinishesBelowZero) {
    // Both actions are registered before Initialize, so the list holds the timer's messages from
    // its very start.
    std::vector<std::string> routed;
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneEnable,
                                  [&](const BattleMessage::ZoneStatusData&) { routed.push_back("enable"); });
    BattleMessage::RegisterAction(BattleMessage::Type::ZoneDisable,
                                  [&](const BattleMessage::ZoneStatusData&) { routed.push_back("disable"); });
    const auto timer = New<Rooms::RoomZoneTimer>();
    timer->Setup(ZoneWave(20, 5));
    timer->Initialize();
    EXPECT_FLOAT_EQ(timer->Timer(), 20);
    float elapsed = 0;
    float warnedAt = -1;
    // The limit of 30 seconds ends the loop if the timer never finishes.
    while (!timer->Finished() && elapsed < 30) {
        Step(1, 0.25f);
        elapsed += 0.25f;
        const size_t before = routed.size();
        timer->Tick();
        if (routed.size() > before) warnedAt = timer->Timer();
    }
    EXPECT_EQ(routed, (std::vector<std::string>{"enable", "disable"}));
    // Sixty steps of 0.25 leave exactly 5 seconds and route nothing yet; the next step leaves 4.75
    // and warns. The threshold itself is therefore still outside the warning.
    EXPECT_LT(warnedAt, 5);
    EXPECT_GE(warnedAt, 4.75f);
    EXPECT_LT(timer->Timer(), 0);
    // After 80 steps the timer stands at 0, which does not count as finished. Step 81 takes it to
    // -0.25, at 20.25 seconds elapsed.
    EXPECT_NEAR(elapsed, 20.25f, 1e-3f);

    const auto untimed = New<Rooms::NullZoneTimer>();
    untimed->Initialize();
    EXPECT_TRUE(untimed->Finished());
    EXPECT_EQ(routed.back(), "enable");
}

} // namespace
