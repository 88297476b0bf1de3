/*
 * Runs whole chapters through the director that draws the rooms and moves each one through its
 * states. A seed set before the start decides the draw, and the room index reaches the seed
 * director by the same message that announces a change of state. The tests use a room that
 * completes itself and can be held at Pre, so they decide when play goes on, and a log that
 * records each state with its room index. Restarting means destroying both directors, as they
 * would otherwise keep their state between two runs of a test.
 */
#include "run/chapter_director.h"
#include "account/account_progress.h"
#include "app/states/game_state_manager.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/util/seed_director_base.h"
#include "engine/scene/scene_object.h"
#include "rooms/encounters/room_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/room_locks.h"
#include "run/seed_director.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_run.h"

using testing::ElementsAre;

namespace {

// It has no behaviour, since a lock counts simply by being in the director's list.
class TestLock : public IGateLock {};

class ChapterDirectorTest : public MenuTest {
protected:
    // Four rooms out of a set of six leave the draw a real choice, without which another seed
    // could not give another set of rooms.
    explicit ChapterDirectorTest(int rooms = 4, int setSize = 6) : m_Rooms(rooms), m_SetSize(setSize) {}

    // Tables, account and content have to be ready before the scene is loaded, and the step gives
    // the scene its first frame.
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(m_Rooms, m_SetSize));
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
    }

    /// A run that the account does not hold, so that nothing changes the game state.
    static Ref<BattleContext> Run(int completedRoomIndex = -1, int32_t seed = 1234) {
        // The index is that of the last completed room. With -1 none is complete and the run
        // begins at room 0; with 2 it goes on at room 3.
        const auto context = BattleContext::CreateDevCampaign(Loadout::CreateForBattle(), "Test", completedRoomIndex);
        // The rooms are drawn when the chapter starts, so the seed has to be in place before that.
        Director::GetOrCreate<SeedDirector>()->SetBaseSeed(seed);
        return context;
    }
    /// The refused changes of state since the last call.
    std::vector<std::string> Warnings() {
        std::vector<std::string> warnings = TakeWarnings();
        // Loading a chapter may warn about other things, which would upset the exact lists that
        // the tests compare.
        std::erase_if(warnings,
                      [](const std::string& line) { return line.find("ChangeRoomState") == std::string::npos; });
        return warnings;
    }

    int m_Rooms;
    int m_SetSize;
    static std::vector<std::string> Picks(const ChapterDirector& director) {
        std::vector<std::string> ids;
        for (const auto& room : director.PickedRooms()) ids.push_back(room.RoomID());
        return ids;
    }
    /// A new game state: the seed director and the chapter director start afresh.
    static void Restart() {
        Director::Destroy<ChapterDirector>();
        Director::Destroy<SeedDirector>();
    }
};

TEST_F(ChapterDirectorTest, TheKeyOfADrawHoldsRoomSourceAndSeed) {
    const auto seeds = Director::GetOrCreate<SeedDirector>();
    seeds->SetBaseSeed(0x12345);
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, BattleMessage::RoomStateChangedData{.Index = 3});
    // The room index fills the top 8 bits, the source the next 4 and the base seed the low 20.
    // Room 3, source 2 and seed 0x12345 make 0x03212345.
    const uint32_t key = static_cast<uint32_t>(seeds->GetSeed(SeedDirector::SeedSources::RoomSelect));
    EXPECT_EQ(key >> 24, 3u);
    EXPECT_EQ((key >> 20) & 0xF, 2u);
    EXPECT_EQ(key & 0xFFFFF, 0x12345u);

    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, BattleMessage::RoomStateChangedData{.Index = 257});
    // 257 does not fit into 8 bits, and 257 - 256 leaves 1. Without the wrap, the index would
    // spill out of its part of the key.
    EXPECT_EQ(seeds->CustomState(), 1);
    // Clearing sets the state aside rather than forgetting it, so that RecoverCustom can bring the
    // 1 back.
    seeds->ClearCustom();
    EXPECT_EQ(seeds->CustomState(), 0);
    seeds->RecoverCustom();
    EXPECT_EQ(seeds->CustomState(), 1);
}

TEST_F(ChapterDirectorTest, TheSameSeedPicksTheSameDistinctRoomsAndAResumedRunGoesOnAfterItsIndex) {
    const auto first = Picks(*test::StartChapter(Run()));
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), 4u) << "a set's room is drawn once in a run";

    Restart();
    const auto director = test::StartChapter(Run(2));
    // A resumed run draws the full list again, finished rooms included, which is why the same seed
    // must lead to the same order.
    EXPECT_EQ(Picks(*director), first);
    EXPECT_EQ(director->CurrentRoomIndex(), 3) << "the set-up of room 3 has begun";

    Restart();
    EXPECT_NE(Picks(*test::StartChapter(Run(-1, 99))), first);
}

TEST_F(ChapterDirectorTest, StatesFollowInOrderAndLocksHoldThemBack) {
    // The log has to exist before the chapter starts, or it would miss the set-up of room 0.
    const auto log = New<test::RoomStateLog>();
    const auto room = test::SelfCompletingRoom::Join();
    // Without this the room would start by itself and run through the states that the test wants
    // to look at one by one.
    room->HoldAtPre = true;
    const auto director = test::StartChapter(Run());
    ASSERT_TRUE(StepUntil([&] { return director->IsLoadingDone(); }, 10));
    EXPECT_THAT(log->States, ElementsAre("0:SettingUp", "0:Pre"));

    director->ChangeRoomState(RoomStates::Pre);
    EXPECT_TRUE(Warnings().empty()) << "asking for the state it is in is silent";
    director->ChangeRoomState(RoomStates::Complete);
    EXPECT_THAT(Warnings(), ElementsAre(testing::HasSubstr("Cannot transition to Complete from Pre")));

    const auto lock = New<TestLock>();
    // A gate lock does not stop the room from being completed; it only keeps the director from
    // going on from Complete to Post.
    director->AddGateLock(lock);
    // Active and Complete follow within this one call, with no frame stepped in between, because
    // the room completes itself.
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    EXPECT_THAT(log->States, ElementsAre("0:SettingUp", "0:Pre", "0:Active", "0:Complete"));
    director->AddCompletionLock(lock);
    EXPECT_FALSE(director->HasCompletionLock(*lock)) << "a completion lock comes too late once the room is complete";

    director->RemoveGateLock(lock);
    // With the lock gone, room 0 passes Post and Teardown, and room 1 is set up. It stops at Pre
    // because HoldAtPre still applies.
    StepFor(1);
    EXPECT_EQ(director->RoomState(), RoomStates::Pre) << "the room left through its exit, and the next one waits";
    EXPECT_EQ(director->CurrentRoomIndex(), 1);
    director->ChangeRoomState(RoomStates::Post);
    EXPECT_THAT(Warnings(), ElementsAre(testing::HasSubstr("Cannot transition to Post from Pre")));
    EXPECT_THAT(log->States, ElementsAre("0:SettingUp", "0:Pre", "0:Active", "0:Complete", "0:Post", "0:Teardown",
                                         "1:SettingUp", "1:Pre"));
}

TEST_F(ChapterDirectorTest, TheHeroEntersTheFirstRoomThroughHerActTreeOnceSheHasJoined) {
    const auto room = test::SelfCompletingRoom::Join();
    room->HoldAtPre = true;
    // The registry has to stand before the chapter starts, since the hero is spawned during the
    // set-up of the room and joins it then.
    const auto units = engine::SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
    const auto director = test::StartChapter(Run());
    ASSERT_TRUE(StepUntil([&] { return director->RoomState() == RoomStates::Pre; }, 10));
    const Ref<CombatUnit> hero = units->GetMainPlayer();
    ASSERT_TRUE(hero) << "the room's player spawner brought her in before Pre";
    EXPECT_TRUE(units->GetUnit(hero->GetID(), false)) << "and the registry holds her";
    Step(); // a tree plays what it is asked for in its next update
    EXPECT_TRUE(hero->GetAnimController()->IsPlaying("EnterRoom"));
}

} // namespace
