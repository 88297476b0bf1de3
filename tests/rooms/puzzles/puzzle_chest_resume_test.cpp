/*
 * Plays a campaign of two puzzle rooms up to the chest, opens it by the lever and checks that its
 * 5 gems are stored with the run at once and not paid again after a resume. One fixture resumes
 * within the same process; the other forks client launches, kills the first after the payout and
 * reads the JSON report of the next. Both use the same helpers in the same order: EnterRoom,
 * StepOnTheLever, then Gems. The helpers look everything up through singletons, so they need a
 * running game in their own process.
 */
#include <atomic>
#include <csignal>
#include <string>

#include "app/states/game_state_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "engine/base/format.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/puzzles/room_item_puzzle_loot.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"
#include "rooms/room_controller.h"
#include "rooms/traps/trap.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/loot/loot_manager.h"
#include "run/room_locks.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/test_run.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using State = TrapEffectLootChest::State;

// An empty lock: its mere presence among the completion locks keeps the room from ending, and no
// test takes it off.
class Stay : public IRoomLock {};

/// A campaign of two puzzle rooms.
test::SheetTexts PuzzleSheets() {
    test::SheetTexts sheets = test::ChapterSheets(2, 2);
    std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,PuzzleDispenser\n";
    // Gives the rows Test_0 and Test_1, which share the dispenser but differ in their ID.
    for (int row = 0; row < 2; ++row)
        list += Format("Test_{0},Test,Test_Rooms,RoomSkin_Dusk,RoomEndcap_Door,Drops_Puzzle\n", row);
    sheets["ChapterRoomListData"] = list;
    sheets["RoomLegacyData"] = "ID,RoomLayoutID\nRoom_0,RoomLayout_Puzzle\nRoom_1,RoomLayout_Puzzle\n";
    return sheets;
}

bool InBattle() {
    // Both parts are needed: a state whose change is still under way does not count as being in
    // battle.
    return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == GameState::Battle;
}

/// The chest of the current room, once the room is under way.
Ref<TrapEffectLootChest> Chest() {
    Ref<Rooms::RoomItemPuzzleLoot> item;
    const auto controller = Director::Get<Rooms::RoomController>();
    // The checks run left to right, so the item is used only after TryGet has found it. Null means
    // not ready yet, which lets the waits below poll this.
    if (!controller || !controller->RoomItems()->TryGet(233, item) || !item->GetTrap()) return nullptr;
    return Cast<TrapEffectLootChest>(item->GetTrap()->Effect());
}

/// Waits for the room to be under way, kept from ending as the hero's staying in it would.
bool EnterRoom() {
    // Waits twice, for SettingUp with the chest made and then for Active, and returns false on a
    // timeout so that tests and forked clients can each report it in their own way.
    const bool ready = EngineTest::StepUntil(
        [] {
            const auto chapter = Director::Get<ChapterDirector>();
            // The locks of the room are set afresh once its items are made.
            return chapter && chapter->RoomState() == RoomStates::SettingUp && Chest();
        },
        40);
    if (!ready) return false;
    // Added between the two waits: earlier it would be lost when the locks are set afresh, later
    // the room might already have completed.
    Director::Get<ChapterDirector>()->AddCompletionLock(New<Stay>());
    return EngineTest::StepUntil(
        [] {
            const auto chapter = Director::Get<ChapterDirector>();
            return InBattle() && Chest() && chapter && chapter->RoomState() == RoomStates::Active;
        },
        20);
}

void StepOnTheLever() {
    const auto hero = CombatUnitManager::Get()->GetMainPlayer();
    // A lever answers to being entered, so the hero first stands away from it for a few frames.
    // This makes a second call a fresh entry even though the first left her at z = -5.
    hero->GetTransform()->SetPosition({0, 0, -8});
    EngineTest::Step(3);
    hero->GetTransform()->SetPosition({0, 0, -5});
    EngineTest::StepFor(1.5f);
}

int Gems() {
    // Counts what the run's result has stored; loot still pending in the LootManager is not
    // included.
    return Director::Get<AccountBattle>()->Result()->Transactions().Quantity("Cur_Hard");
}

/// A campaign of two puzzle rooms, played through the game's own states.
class PuzzleChestResumeTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(PuzzleSheets());
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::OpenStarterMenus();
        Step();
        // Joined before the battle starts, so that it is in place for the run created on the next
        // line.
        test::SelfCompletingRoom::JoinEveryRun();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
    }
};

TEST_F(PuzzleChestResumeTest, APaidChestIsStoredAtOnceAndAResumedRoomsChestDoesNotPayAgain) {
    ASSERT_TRUE(EnterRoom());
    ASSERT_EQ(Chest()->CurrentState(), State::Closed);
    StepOnTheLever();
    ASSERT_EQ(Chest()->CurrentState(), State::Open);
    ASSERT_TRUE(Chest()->LootGiven());
    EXPECT_EQ(Gems(), 5) << "stored with the run, not left pending until the room ends";
    LootManager::Transactions pending;
    Director::Get<LootManager>()->GetAllPendingTransactions(pending);
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(Director::Get<AccountBattle>()->IsPuzzlePaid(0));

    // Killed here, before the room's end, and resumed: the same room is built again.
    Director::Get<AccountBattle>()->ResumeBattle();
    // Waiting until the old battle is gone ensures that the room and chest found by EnterRoom are
    // the rebuilt ones.
    ASSERT_TRUE(StepUntil([] { return !InBattle(); }, 10)) << "the battle is left";
    ASSERT_TRUE(EnterRoom());
    EXPECT_EQ(Director::Get<ChapterDirector>()->CurrentRoomIndex(), 0);
    EXPECT_EQ(Chest()->CurrentState(), State::Open) << "the chest stands open";
    // The lever is entered afresh; a second payout would make the 5 gems 10.
    StepOnTheLever();
    EXPECT_EQ(Gems(), 5) << "and pays no more";
}

// The same, with the client really killed once the chest has paid, and launched again.
class ChestLaunch : public test::ForkedLaunch {
public:
    // The flag is held by reference and outlives each launch, which is how a later launch learns
    // that an earlier one got the chest paid.
    ChestLaunch(std::atomic<bool>& paid, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Paid(paid) {}

    void Play() {
        StartAndLogIn();
        test::StartGameForRuns();
        // The first launch finds the flag false, opens the chest and dies in there. The next finds
        // it true and goes on to the resume, so only that one reaches the report.
        if (!m_Paid) return OpenTheChest();
        if (!test::AnswerResumeOffer(Awaiter(), true))
            throw engine::InvalidOperationException("The run was not offered for resume");
        // Thrown rather than asserted, as a test failure recorded in a forked child would not
        // reach the parent's test.
        if (!EnterRoom()) throw engine::InvalidOperationException("The resumed room never got under way");
        const bool open = Chest()->CurrentState() == State::Open;
        StepOnTheLever();
        Report(Json::Object(
            {{"room", Director::Get<ChapterDirector>()->CurrentRoomIndex()}, {"open", open}, {"gems", Gems()}}));
    }

private:
    void OpenTheChest() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        if (!EnterRoom()) throw engine::InvalidOperationException("The room never got under way");
        StepOnTheLever();
        Await([] { return Chest()->LootGiven(); });
        // Set after the payout but before the kill: SIGKILL ends the process at once, with no
        // destructors or exit handlers, so nothing later would run and only what is already stored
        // survives.
        m_Paid = true;
        raise(SIGKILL);
    }

    std::atomic<bool>& m_Paid;
};

class PuzzleChestKillTest : public testing::Test {
protected:
    PuzzleChestKillTest() {
        test::LoadAccountTables(PuzzleSheets());
        // Built here rather than with the members, so that the account tables are loaded before
        // the backend exists.
        m_Backend.emplace();
        test::PrepareGameForRuns();
        m_Backend->Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1}})");
    }

    // Must lie in memory shared across the fork. A plain atomic would be copied, and the child's
    // store would stay unseen by the parent and by the next launch.
    test::Shared<std::atomic<bool>> m_Paid;
    std::optional<LocalBackend> m_Backend;
};

TEST_F(PuzzleChestKillTest, AChestThatPaidBeforeAKillDoesNotPayAgainInTheResumedRoom) {
    const TempFolder folder;
    std::atomic<bool>& paid = m_Paid.Make(false);
    // Each launch gets the same folder and backend, so the second can find the run that the first
    // left behind.
    const int status = test::LaunchUntilDone(
        folder.Path(), [&paid, &folder, this] { New<ChestLaunch>(paid, folder.Path(), m_Backend->Url())->Play(); });
    SCOPED_TRACE(test::Described(status, folder.Path()));
    ASSERT_EQ(status, 0);
    // Without this check the test could pass on a run in which no kill ever followed a payout.
    ASSERT_TRUE(paid) << "the first launch was killed after the chest paid";
    const Json report = test::ReadReport(folder.Path());
    EXPECT_EQ(report.At("room").AsInt64(), 0) << "the same room is built again";
    EXPECT_TRUE(report.At("open").AsBool()) << "its chest stands open";
    EXPECT_EQ(report.At("gems").AsInt64(), 5) << "the reward is in the run's loot once";
}

} // namespace
