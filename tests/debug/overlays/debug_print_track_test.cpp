/*
 * Checks the log text of a printed animation track and the order in which the snapshot store keeps
 * its entries. The store is a single shared object that keeps a separate list for each tree name.
 */
#include "debug/overlays/debug_print_track.h"

#include "debug/overlays/tree_debugger_data.h"
#include "support/engine_test.h"

namespace {

class DebugPrintTrackTest : public EngineTest {};

TEST_F(DebugPrintTrackTest, TheEndEntryGivesTheDurationInSecondsAndFramesAndTheEndTime) {
    const auto track = New<DebugPrintTrack>();
    // At 30 frames a second, 0.5 seconds make 15.0 frames. The -1 below stands for no duration, so
    // that entry leaves the lines out.
    track->Print("OnEnd", 0.5f);
    track->Print("OnStart", -1);
    const std::vector<std::string> entries = TakeInfos();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0], testing::HasSubstr("DebugPrintTrack.OnEnd()  - GameTime:"));
    EXPECT_THAT(entries[0], testing::HasSubstr("\nduration: 0.5000s GameTime\n15.0 frames\n"));
    EXPECT_THAT(entries[1], testing::Not(testing::HasSubstr("duration")));
    EXPECT_THAT(entries[1], testing::EndsWith("NoParams"));
}

TEST_F(DebugPrintTrackTest, TheFiftyFirstSnapshotPushesOutTheFirst) {
    TreeDebuggerData& store = TreeDebuggerData::Get();
    // The loop inserts one more than the store holds, 0 to 50. The newest goes to the front, so
    // "0" drops off and "1" is last.
    for (int index = 0; index <= TreeDebuggerData::SNAP_SHOT_COUNT; ++index)
        store.InsertSnapShot("Tree", {nullptr, nullptr, std::to_string(index)});
    const TreeDebuggerData::SnapShots& slots = store.GetSnapShotList("Tree");
    EXPECT_EQ(slots.front()->m_SnapShotName, "50");
    EXPECT_EQ(slots.back()->m_SnapShotName, "1");
    EXPECT_EQ(slots.front()->m_AnimParamsString, "NoParams");
    EXPECT_FALSE(store.GetSnapShotList("Other")[0]);
}

} // namespace
