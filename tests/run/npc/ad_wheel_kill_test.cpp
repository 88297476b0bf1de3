#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_menu.h"
#include "run/npc/npc_wheel_menu.h"
#include "run/room_locks.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/npc_test.h"
#include "support/test_run.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"

// The lucky wheel of a run has landed and the player takes the ad wheel, whose spin the server grants; the client is
// really killed around that grant: before the request leaves, after the server took it but before its reply arrived,
// or after the reply. The relaunched client resumes the run in the same room: the grant is held once on both sides,
// the ad wheel is not offered again there once the server took it, and the run holds at most the two outcomes.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Kill { BeforeRequest, BeforeReply, AfterReply };

/// What the wheel's ad spin can change, and its key.
constexpr std::array<const char*, 4> WATCHED{"AdKey_Wheel", "Cur_Soft", "Cur_Hard", "Material_Iron"};
constexpr const char* ENCOUNTER_GROUP = "Npc_Wheel";

/// What the test and the launches of one trial know together.
struct Trial {
    Kill When;
    std::atomic<bool> RunStarted = false;
    /// From the press on the ad wheel's button on.
    std::atomic<bool> Watching = false;
    std::atomic<bool> Replied = false;
};

class AdWheelLaunch : public test::ForkedLaunch, public IRoomLock {
public:
    AdWheelLaunch(Trial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        // The fault strikes in the first launch only.
        m_Trial.Watching = false;
        m_Trial.Replied = false;
        engine::Preferences::Flushing() += Bind(this, &AdWheelLaunch::OnFlush);
        StartAndLogIn();
        const Ref<test::SelfCompletingRoom> room = test::StartGameForRuns();
        room->HoldAtPre = true;
        if (!m_Trial.RunStarted.exchange(true)) return SpinAndWatch();
        Resume();
    }

    /// As the NPC room item does: the outcome is recorded with the run.
    void OnCollect(const Ref<NpcReward>& reward) {
        if (const auto battle = Director::Get<AccountBattle>()) battle->OnNpcOutcome(reward, ENCOUNTER_GROUP);
    }

private:
    /// Opens the room's wheel, spins it and waits for it to land. The room stays open meanwhile, as an NPC room
    /// item keeps it; the hero's entry would start it otherwise, and rooms that play themselves would end the run.
    Ref<NpcWheelMenu> SpinTheWheel() {
        Ref<ChapterDirector> chapter;
        Await([&] {
            chapter = Director::Get<ChapterDirector>();
            return chapter && chapter->RoomState() == RoomStates::Pre;
        });
        chapter->AddCompletionLock(Ref<IRoomLock>(this));
        const auto npc = Npc::Create(NpcDB::Get("LuckyWheel"), NpcEncounterDB::Get("Enc_Wheel"));
        MenuManager::Instance()->OpenMenu<NpcWheelMenu>(New<NpcMenuData>(npc, Bind(this, &AdWheelLaunch::OnCollect)));
        Ref<NpcWheelMenu> wheel;
        Await([&] { return MenuManager::Instance()->TryGetMenu(wheel) && wheel->IsOpen(); });
        wheel->OnStartButtonClicked();
        Await([&] { return test::DismissWheelPrize(), !wheel->IsSpinning() && wheel->IsCloseButtonShown(); });
        return wheel;
    }

    void SpinAndWatch() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        Await([] { return test::IsInState(GameState::Battle); });
        const Ref<NpcWheelMenu> wheel = SpinTheWheel();
        const Ref<engine::SceneObject> pay = test::FindShown(wheel, "Pay");
        if (!pay) throw engine::InvalidOperationException("The ad wheel was not offered");
        Await(IsSettled);
        m_Trial.Watching = true;
        test::Tap(pay);
        Await([] { return false; });
    }

    void Resume() {
        if (!test::AnswerResumeOffer(Awaiter(), true))
            throw engine::InvalidOperationException("The run was not offered for resume");
        Await([] { return test::IsInState(GameState::Battle); });
        Json counts = Json::Object();
        for (const char* id : WATCHED) counts.Set(id, QuorAccount::Inventory()->GetKeyQuantity(id));
        const int outcomes = Director::Get<AccountBattle>()->GetNPCCount(ENCOUNTER_GROUP);
        // The room's wheel once more: whether its ad spin is offered again.
        const Ref<NpcWheelMenu> wheel = SpinTheWheel();
        Report(Json::Object({{"counts", counts},
                             {"outcomes", outcomes},
                             {"offeredAgain", static_cast<bool>(test::FindShown(wheel, "Pay"))}}));
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        if (m_Trial.Watching && m_Trial.When == Kill::BeforeRequest) raise(SIGKILL);
        const ScriptedServer::Reply reply = ForkedLaunch::Carry(request);
        if (m_Trial.Watching && m_Trial.When == Kill::BeforeReply) raise(SIGKILL);
        if (m_Trial.Watching) m_Trial.Replied = true;
        return reply;
    }

    /// After the reply, at the first write of the store: the grant and the ad outcome reach the disk.
    void OnFlush(engine::Preferences::FlushStage stage) {
        if (stage == engine::Preferences::FlushStage::After && m_Trial.Replied && m_Trial.When == Kill::AfterReply)
            raise(SIGKILL);
    }

    Trial& m_Trial;
};

class AdWheelKillTest : public testing::TestWithParam<Kill> {
protected:
    AdWheelKillTest() {
        test::SheetTexts sheets = test::ChapterSheets(3, 3);
        // The wheel's ability slices come from the chapter's ability set.
        sheets["ChapterData"] = "ID,ChapterRoomListID,CostID,AbilitySetID\nTest,Test,Cost_Chapter,Chapter01";
        test::LoadAccountTables(sheets);
        m_Backend.emplace();
        test::PrepareGameForRuns();
        m_Backend->Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"AdKey_Wheel":1}})");
    }

    test::Shared<Trial> m_Trial;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(AdWheelKillTest, TheGrantIsHeldOnceAndTheAdWheelIsNotOfferedAgainInTheRoom) {
    const TempFolder folder;
    Trial& trial = m_Trial.Make(GetParam());
    const int status = test::LaunchUntilDone(
        folder.Path(), [&trial, &folder, this] { New<AdWheelLaunch>(trial, folder.Path(), m_Backend->Url())->Play(); });
    SCOPED_TRACE(test::Described(status, folder.Path()));
    ASSERT_EQ(status, 0);

    const Json report = test::ReadReport(folder.Path());
    const Json items = test::ServerItems(*m_Backend, report);
    const bool granted = GetParam() != Kill::BeforeRequest;
    EXPECT_EQ(test::CountIn(items, "AdKey_Wheel"), granted ? 0 : 1) << "the ad key is spent by the grant, once";
    for (const char* id : WATCHED) {
        EXPECT_EQ(report.At("counts").At(id).AsInt64(), test::CountIn(items, id))
            << "of " << id << " on the device and the server";
    }
    if (granted) EXPECT_FALSE(report.At("offeredAgain").AsBool()) << "the ad wheel was taken in this room";
    const int64_t outcomes = report.At("outcomes").AsInt64();
    EXPECT_GE(outcomes, 1) << "the lucky wheel's";
    EXPECT_LE(outcomes, 2) << "the lucky wheel's and the ad wheel's, each at most once";
}

std::string NameOf(const testing::TestParamInfo<Kill>& info) {
    constexpr std::array<const char*, 3> kills{"KilledBeforeRequest", "KilledBeforeReply", "KilledAfterReply"};
    return kills.at(static_cast<size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, AdWheelKillTest, testing::Values(Kill::BeforeRequest, Kill::BeforeReply, Kill::AfterReply),
                         NameOf);

} // namespace
