#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <optional>
#include <random>
#include <tuple>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/units/combat_unit.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/storage/preferences.h"
#include "game/game_util.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/ui/battle_complete_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "support/test_run.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

// A player finishes a run of three rooms while the client is killed at step N of the finish, for every N: at a write
// of the store, or with a message of the finish on its way. Each launch of the client is a forked process.
namespace {

namespace fs = std::filesystem;
using engine::Json;

/// The steps of the first two are the store's flushes; that of the last one the messages to the server.
using Fault = test::KillPoint;

constexpr int Rooms = 3;

/// A launch that ends at the hub, and reports the account's items and whether a run is left to resume.
class HubLaunch : public test::ForkedLaunch {
protected:
    using ForkedLaunch::ForkedLaunch;

    void ReportAtTheHub() {
        Await([] { return test::IsInState(GameState::MainMenu); });
        Await(IsSettled);
        Json items = Json::Object({});
        for (const auto& [id, count] : QuorAccount::Inventory()->Counts()) items.Set(id, count);
        Report(Json::Object({{"items", items}, {"runLeft", Director::Get<AccountBattle>()->ContextIsValid()}}));
    }
};

/// The run's cost was taken once on both sides, the inventories agree, and no run is left to resume.
void ExpectTheRunOnce(const LocalBackend& backend, const Json& report, int energyBefore) {
    const Json items = test::ServerItems(backend, report);
    EXPECT_EQ(items.At("Cur_Energy").AsInt64(), energyBefore - 5) << "on the server";
    for (const auto& [id, count] : report.At("items").Members())
        EXPECT_EQ(test::CountIn(items, id), count.AsInt64()) << "of " << id << " on the server and the device";
    EXPECT_FALSE(report.At("runLeft").AsBool()) << "a finished run is offered for resume";
}

/// What the test and the launches of one trial know together.
struct Trial {
    bool Strikes() { return Counting && Steps++ == FaultyStep; }

    Fault Kind;
    /// -1 for none.
    int FaultyStep;
    std::atomic<int> Steps = 0;
    /// While the steps are counted: from the press of the results' last control on, or over the stretch of the run
    /// that the test watches.
    std::atomic<bool> Counting = false;
    std::atomic<bool> RunStarted = false;
    std::atomic<int> EnergyBefore = -1;
};

/// One launch of the client, behind a relay that lets the fault strike.
class RunLaunch : public test::KillingLaunch<Trial, HubLaunch> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        KillAtWrites();
        StartAndLogIn();
        test::StartGameForRuns();
        if (!m_Trial.RunStarted.exchange(true)) {
            m_Trial.EnergyBefore = QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy");
            PlayRun();
        } else {
            GameStateManager::RequestState(GameState::MainMenu);
        }
        ReportAtTheHub();
    }

private:
    void PlayRun() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        Await([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); });
        Ref<BattleCompleteMenu> results;
        MenuManager::Instance()->TryGetMenu(results);
        m_Trial.Counting = true;
        results->OnMainMenuButtonClicked();
    }
};

/// Each trial launches the client twice and loads the hub; the steps of one kind of fault are shared among this many
/// tests, so that each ends in a few minutes on a busy machine.
constexpr int Shares = 6;

class RunKillTest : public test::KillTrialTest<Trial, RunLaunch, testing::TestWithParam<std::tuple<Fault, int>>> {
protected:
    RunKillTest() : KillTrialTest(test::ChapterSheets(Rooms, Rooms)) { test::PrepareGameForRuns(); }

    /// False when the finish ended before that step.
    bool PlayWithFaultAt(int step) {
        SCOPED_TRACE(Concat("The client was killed at step ", step));
        Trial& trial = MakeTrial(std::get<Fault>(GetParam()), step);
        Json report;
        if (PlayTrial(trial, report)) ExpectTheRunOnce(Backend(), report, trial.EnergyBefore);
        m_FinishSteps = trial.Steps;
        return trial.Steps > step;
    }

    /// The steps of the last trial's finish.
    int m_FinishSteps = 0;
};

TEST_P(RunKillTest, TheRunIsAppliedOnceWhereverTheFinishIsKilled) {
    test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); }, {std::get<int>(GetParam()), Shares});
    RecordProperty("FinishSteps", m_FinishSteps);
    EXPECT_GE(m_FinishSteps, 2) << "The finish is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, RunKillTest,
                         testing::Combine(testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush,
                                                          Fault::KilledBeforeReply),
                                          testing::Range(0, Shares)));

} // namespace

// The client is killed at a moment drawn at random in the middle of a run of three rooms, and launched again. The
// player resumes the run, or declines it.
namespace {

enum class Relaunch { Resume, Decline };

struct MidRunTrial {
    Relaunch Choice;
    /// 0 for none.
    int KillFrame;
    std::atomic<int> Frames = 0;
    std::atomic<bool> RunStarted = false;
    std::atomic<bool> Killed = false;
    std::atomic<int> EnergyBefore = -1;
    /// What the store held of the run at its last write before the kill.
    std::atomic<int> StoredCompletedRoom = -2;
    std::array<char, 256> Rooms{};
    std::atomic<int> ResumedAtRoom = -2;
    std::array<char, 256> ResumedRooms{};
};

/// The run's rooms, as the chapter director picked them.
std::string PickedRooms() {
    std::string rooms;
    if (const auto director = Director::Get<ChapterDirector>())
        for (const auto& room : director->PickedRooms()) rooms += room.RoomID() + " ";
    return rooms;
}

void Keep(std::array<char, 256>& into, const std::string& text) {
    into.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), into.size() - 1), into.begin());
}

class MidRunLaunch : public HubLaunch {
public:
    MidRunLaunch(MidRunTrial& trial, fs::path folder, std::string backendUrl)
        : HubLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        engine::Preferences::Flushing() += Bind(this, &MidRunLaunch::OnFlush);
        StartAndLogIn();
        test::StartGameForRuns();
        if (!m_Trial.RunStarted.exchange(true)) {
            m_Trial.EnergyBefore = QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy");
            AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
            Await([this] {
                if (++m_Trial.Frames == m_Trial.KillFrame) Kill();
                return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>();
            });
        } else {
            // A run killed after its last room is settled at the hub without asking.
            const bool resume = m_Trial.Choice == Relaunch::Resume;
            if (test::AnswerResumeOffer(Awaiter(), resume) && resume) PlayResumedRun();
        }
        if (MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>()) {
            Ref<BattleCompleteMenu> results;
            MenuManager::Instance()->TryGetMenu(results);
            results->OnMainMenuButtonClicked();
        }
        ReportAtTheHub();
    }

private:
    void Kill() {
        Keep(m_Trial.Rooms, PickedRooms());
        m_Trial.Killed = true;
        raise(SIGKILL);
    }

    void PlayResumedRun() {
        BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                      Bind(this, &MidRunLaunch::OnResumedRoomChanged));
        Await([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); });
    }

    void OnResumedRoomChanged(const BattleMessage::RoomStateChangedData& data) {
        if (m_Trial.ResumedAtRoom != -2) return;
        m_Trial.ResumedAtRoom = data.Index;
        Keep(m_Trial.ResumedRooms, PickedRooms());
    }

    void OnFlush(engine::Preferences::FlushStage stage) {
        const auto battle = Director::Get<AccountBattle>();
        if (stage == engine::Preferences::FlushStage::After && !m_Trial.Killed && battle && battle->Context())
            m_Trial.StoredCompletedRoom = battle->Context()->CompletedRoomIndex();
    }

    MidRunTrial& m_Trial;
};

class MidRunKillTest : public test::KillTrialTest<MidRunTrial, MidRunLaunch, testing::TestWithParam<Relaunch>> {
protected:
    MidRunKillTest() : KillTrialTest(test::ChapterSheets(Rooms, Rooms)) { test::PrepareGameForRuns(); }
};

TEST_P(MidRunKillTest, TheRunGoesOnInTheSameRoomOrIsDeclinedAndIsAppliedOnce) {
    // The moments are drawn from the frames of a run played without a kill, the same in every run of the test.
    std::mt19937 random(20261229);
    int runFrames = 0;
    int struck = 0;
    for (int draw = 0; draw <= 5 && !HasFailure(); ++draw) {
        const int frame = draw == 0 ? 0 : std::uniform_int_distribution(1, runFrames)(random);
        SCOPED_TRACE(Concat("The client was killed at frame ", frame, " of the run"));
        MidRunTrial& trial = MakeTrial(GetParam(), frame);
        Json report;
        if (!PlayTrial(trial, report)) return;
        if (draw == 0) runFrames = trial.Frames;
        ExpectTheRunOnce(Backend(), report, trial.EnergyBefore);
        if (trial.ResumedAtRoom == -2) continue;
        ++struck;
        // The run goes on in the room after the last one it had stored as done, among the same rooms.
        EXPECT_EQ(trial.ResumedAtRoom, trial.StoredCompletedRoom + 1);
        if (trial.Rooms.front() != 0)
            EXPECT_EQ(std::string(trial.ResumedRooms.data()), std::string(trial.Rooms.data()));
    }
    if (GetParam() == Relaunch::Resume) EXPECT_GE(struck, 2) << "Too few kills struck inside the run";
}

INSTANTIATE_TEST_SUITE_P(, MidRunKillTest, testing::Values(Relaunch::Resume, Relaunch::Decline),
                         [](const testing::TestParamInfo<Relaunch>& info) {
                             return info.param == Relaunch::Resume ? "Resumed" : "Declined";
                         });

} // namespace

// The hero takes two copies of an ability in the first room, as the level-up menu gives them, and the client is killed
// in the second room. The resumed run holds the same abilities, each counted once, with the same upgrade copies.
namespace {

struct PicksTrial {
    std::atomic<bool> Killed = false;
    std::atomic<int> CopiesBefore = -1;
};

/// The upgrade copies that the hero's abilities hold.
int UpgradeCopies() {
    Ref<AbilityCollectionBehaviour> collection;
    return GameUtil::TryGetMainPlayerComponent(collection) ? CountOf(collection->Instances()) : -1;
}

class PicksLaunch : public test::ForkedLaunch {
public:
    PicksLaunch(PicksTrial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        StartAndLogIn();
        m_Room = test::StartGameForRuns();
        m_Room->HoldAtPre = true;
        if (!m_Trial.Killed) return PickThenKill();
        if (!test::AnswerResumeOffer(Awaiter(), true))
            throw engine::InvalidOperationException("The run was not offered for resume");
        AwaitRoom(1);
        const Ref<BattleResult> result = Director::Get<AccountBattle>()->Result();
        Report(Json::Object({{"counted", Director::GetOrCreate<AbilityManager>()->GetAbilityCount(Picked)},
                             {"stored", *FindValue(result->Abilities, Picked)},
                             {"copies", UpgradeCopies()}}));
    }

private:
    static constexpr const char* Picked = "DamageBoostMinor";

    void PickThenKill() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        AwaitRoom(0);
        for (int pick = 0; pick < 2; ++pick)
            Director::GetOrCreate<AbilityManager>()->AddAbility(AbilityDB::Get(Picked));
        EngineTest::Step();
        m_Trial.CopiesBefore = UpgradeCopies();
        // The room plays through, and the run is stored at its end.
        BattleMessage::Route(BattleMessage::Type::RoomEvent,
                             BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
        AwaitRoom(1);
        EngineTest::Step();
        m_Trial.Killed = true;
        raise(SIGKILL);
    }

    void AwaitRoom(int room) {
        Await([room] {
            Ref<CombatUnit> hero;
            const auto director = Director::Get<ChapterDirector>();
            return test::IsInState(GameState::Battle) && director && director->CurrentRoomIndex() == room &&
                   GameUtil::TryGetMainPlayer(hero);
        });
    }

    PicksTrial& m_Trial;
    Ref<test::SelfCompletingRoom> m_Room;
};

/// A chapter whose rooms offer the starter abilities.
test::SheetTexts PicksSheets() {
    test::SheetTexts sheets = test::ChapterSheets(Rooms, Rooms);
    sheets["ChapterData"] = "ID,ChapterRoomListID,CostID,AbilitySetID\nTest,Test,Cost_Chapter,Chapter01";
    return sheets;
}

class PicksKillTest : public test::KillTrialTest<PicksTrial, PicksLaunch> {
protected:
    PicksKillTest() : KillTrialTest(PicksSheets()) { test::PrepareGameForRuns(); }
};

TEST_F(PicksKillTest, AResumedRunHoldsThePickedAbilitiesEachCountedOnce) {
    PicksTrial& trial = MakeTrial();
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    ASSERT_TRUE(trial.Killed);
    EXPECT_EQ(report.At("counted").AsInt64(), 2);
    EXPECT_EQ(report.At("stored").AsInt64(), 2);
    EXPECT_EQ(report.At("copies").AsInt64(), trial.CopiesBefore);
}

} // namespace

// The client is killed at step N of the teardown of the first room, for every N: before or after each write of the
// store from the room's teardown to the next room's start. Relaunched, the player resumes the run and plays it out.
namespace {

class TeardownLaunch : public test::KillingLaunch<Trial, HubLaunch> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        // The launch that was killed left its window open; a relaunch counts no step.
        m_Trial.Counting = false;
        KillAtWrites();
        StartAndLogIn();
        test::StartGameForRuns();
        if (!m_Trial.RunStarted.exchange(true)) {
            m_Trial.EnergyBefore = QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy");
            BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                          Bind(this, &TeardownLaunch::OnRoomStateChanged));
            // One seed for every trial, so that each plays the same rooms.
            const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {});
            test::SetField(*context, "m_ChapterDirectorSeed", int32_t{261229});
            AccountBattle::StartNewBattle(context);
        } else if (!test::AnswerResumeOffer(Awaiter(), true)) {
            return ReportAtTheHub();
        }
        Await([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); });
        Ref<BattleCompleteMenu> results;
        MenuManager::Instance()->TryGetMenu(results);
        results->OnMainMenuButtonClicked();
        ReportAtTheHub();
    }

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
        if (data.Index == 0 && data.State == RoomStates::Teardown) m_Trial.Counting = true;
        if (data.Index == 1 && data.State == RoomStates::Pre) m_Trial.Counting = false;
    }
};

class TeardownKillTest : public test::KillTrialTest<Trial, TeardownLaunch, testing::TestWithParam<Fault>> {
protected:
    TeardownKillTest() : KillTrialTest(FixedLootSheets()) { test::PrepareGameForRuns(); }

    /// Each room pays the same fixed set, so that every trial of the test ends with the same items.
    static test::SheetTexts FixedLootSheets() {
        test::SheetTexts sheets = test::ChapterSheets(Rooms, Rooms);
        for (auto& [name, text] : sheets) text = engine::Replace(text, ",Drops_Room\n", ",Chapter_FirstClear\n");
        return sheets;
    }

    /// The server's items after the trial; none when it failed.
    std::optional<Json> Play(int step) {
        Trial& trial = MakeTrial(GetParam(), step);
        Json report;
        if (!PlayTrial(trial, report)) return std::nullopt;
        ExpectTheRunOnce(Backend(), report, trial.EnergyBefore);
        m_Steps = trial.Steps;
        return test::ServerItems(Backend(), report);
    }

    int m_Steps = 0;
};

TEST_P(TeardownKillTest, ARoomKilledInItsTeardownIsBankedOnceOrPlayedAgain) {
    // Played without a kill first: its items are what every trial must end with.
    const auto unbroken = Play(-1);
    ASSERT_TRUE(unbroken);
    const int teardownSteps = m_Steps;
    ASSERT_GE(teardownSteps, 1) << "the teardown writes nothing to the store";
    RecordProperty("TeardownSteps", teardownSteps);
    for (int step = 0; step < teardownSteps && !HasFailure(); ++step) {
        SCOPED_TRACE(Concat("The client was killed at step ", step, " of the first room's teardown"));
        const auto killed = Play(step);
        ASSERT_TRUE(killed);
        ASSERT_EQ(m_Steps, step + 1) << "the kill did not strike";
        // Each trial is a new account: the items it ends with are those of the run played without a kill, but for
        // the energy, which each account starts with anew, and the count of logins.
        for (const auto& [id, count] : unbroken->Members()) {
            if (id != "Cur_Energy" && id != "TK_IsNewAccount")
                EXPECT_EQ(test::CountIn(*killed, id), count.AsInt64()) << "of " << id;
        }
        for (const auto& [id, count] : killed->Members())
            EXPECT_NE(test::CountIn(*unbroken, id), 0) << id << " came of the kill";
    }
}

INSTANTIATE_TEST_SUITE_P(, TeardownKillTest, testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush));

} // namespace
