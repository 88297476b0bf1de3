#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/base/object.h"
#include "engine/scene/frame_loop.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "support/account_test.h"
#include "support/elite_run.h"
#include "support/test_run.h"

namespace {

constexpr int Rooms = 10;

/// The classes of which the ninth room holds more than the most that any earlier room held at the same moment, and by
/// more than a few: a hit or effect that happens to be in flight when a count is taken is not a leak, but what each
/// room leaves behind is, and grows by one at least with every room. One class a line; empty when none.
std::string Growth(const std::vector<std::map<std::string, int>>& earlier, const std::map<std::string, int>& ninth) {
    constexpr int InFlight = 2;
    std::ostringstream text;
    for (const auto& [type, count] : ninth) {
        int most = 0;
        for (const auto& room : earlier) {
            if (const auto found = room.find(type); found != room.end()) most = std::max(most, found->second);
        }
        if (count > most + InFlight) text << type << ": at most " << most << " -> " << count << "\n";
    }
    return text.str();
}

/// A run of ten rooms of the same layout, the starter room of traps with its waves of Gnashers and Spitters, played
/// through by the game's own states in one process: the hero cannot die, and each wave is killed a second after the
/// room is running.
class RoomAfterRoomTest : public EngineTest {
protected:
    void SetUp() override {
        test::SheetTexts sheets = test::EliteChapterSheets(Rooms);
        std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID\n";
        for (int row = 0; row < Rooms; ++row)
            list += Format("Test_{0},Test,RoomLayout_Traps,RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs\n", row);
        sheets["ChapterRoomListData"] = list;
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::OpenStarterMenus();
        Step();
        QuorDebugOptions::PlayerInvincible.Set();
        m_Room = test::SelfCompletingRoom::JoinEveryRun();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        ASSERT_TRUE(StepUntil([] { return test::IsInState(GameState::Battle); }, 30));
    }

    /// Waits for the room to run, lets it run for a second, and counts what lives then.
    std::map<std::string, int> CountWhileRunning(int room) {
        const auto chapter = Director::Get<ChapterDirector>();
        EXPECT_TRUE(StepUntil(
            [&] { return chapter->CurrentRoomIndex() == room && chapter->RoomState() == RoomStates::Active; }, 30))
            << "room " << room;
        StepFor(1);
        // What this room destroyed is let go only when the room or the game state changes; the count is of what is
        // still in use.
        engine::FrameLoop::RequestRelease();
        Step();
        return engine::CountLiveObjects();
    }

    /// Kills every wave until the room is done with.
    void Clear(int room) {
        const auto chapter = Director::Get<ChapterDirector>();
        EXPECT_TRUE(StepUntil(
            [&] {
                test::KillUnits(test::LivingEnemies());
                return chapter->CurrentRoomIndex() > room || chapter->RoomState() >= RoomStates::Post;
            },
            60))
            << "room " << room;
    }

    Ref<test::SelfCompletingRoom> m_Room;
};

/// A frame of the ninth room costs what one of the second does: once the first room has filled the pools, every later
/// room of a run lives with the same objects at the same moment (scene objects, components, pooled clones, timers and
/// listeners all keep what they are bound to alive), so that nothing of the rooms behind is left updating. Only the
/// run's record grows, by one completed room and its room's transactions for each room behind.
TEST_F(RoomAfterRoomTest, TheNinthRoomLivesWithWhatTheSecondDid) {
    std::vector<std::map<std::string, int>> earlier;
    for (int room = 0; room < 9; ++room) {
        std::map<std::string, int> live = CountWhileRunning(room);
        if (room >= 1 && room <= 5) earlier.push_back(live);
        if (room == 8) {
            for (const char* record : {"RoomComplete", "RoomInventoryTransaction"}) {
                EXPECT_EQ(live[record], earlier.front()[record] + 7) << record;
                live[record] = earlier.front()[record];
            }
            EXPECT_EQ(Growth(earlier, live), "") << "live objects, rooms two to six -> ninth";
        }
        Clear(room);
    }
}

/// What a room destroyed goes at the next room, even while something still holds it: a run's dead scene objects
/// do not pile up until it ends.
TEST_F(RoomAfterRoomTest, TheNextRoomReleasesWhatTheLastDestroyed) {
    const auto chapter = Director::Get<ChapterDirector>();
    ASSERT_TRUE(StepUntil([&] { return chapter->RoomState() == RoomStates::Active; }, 30));
    // A root of the room's scene, as a spawned effect or a thrown prop, which the room's clutter goes with.
    const Ref<engine::SceneObject> held = engine::SceneObject::Create("Held");
    Clear(0);
    ASSERT_TRUE(
        StepUntil([&] { return chapter->CurrentRoomIndex() == 1 && chapter->RoomState() == RoomStates::Active; }, 30));
    EXPECT_FALSE(held);
    EXPECT_EQ(held.Get(), nullptr) << "destroyed with the first room, and still kept";
}

} // namespace
