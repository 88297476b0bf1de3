#include <array>
#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/player_death_director.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/revive_submenu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "support/test_ad_service.h"
#include "support/test_run.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

// A fallen hero's revive is paid for (a Second Wind, gems, or a Second Wind through a watched video where there are
// ads), and the client is really killed around the spend: before the request leaves,
// after the server took it but before its reply arrived, or after the reply. The relaunched client resumes the run:
// the cost was taken at most once, and when it was, the hero comes back alive and is not asked to pay again.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Payment { SecondWind, Gems, Ad };
enum class Kill { BeforeRequest, BeforeReply, AfterReply };

struct Case {
    Payment How;
    Kill When;
};

/// What the test and the launches of one trial know together.
struct Trial {
    Case Kind;
    std::atomic<bool> RunStarted = false;
    /// From the tap on the revive on.
    std::atomic<bool> Paying = false;
    std::atomic<bool> Replied = false;
};

class ReviveLaunch : public test::ForkedLaunch {
public:
    ReviveLaunch(Trial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        // The fault strikes in the first launch only.
        m_Trial.Paying = false;
        m_Trial.Replied = false;
        engine::Preferences::Flushing() += Bind(this, &ReviveLaunch::OnFlush);
        StartAndLogIn();
        const Ref<test::SelfCompletingRoom> room = test::StartGameForRuns();
        room->HoldAtPre = true;
        if (!m_Trial.RunStarted.exchange(true)) return FallAndPay();
        Resume();
    }

private:
    /// The hero falls in the first room, the app is sent to the background over the offer, and the player pays.
    void FallAndPay() {
        // The video is watched to its end at once; the revive is then spent on the server as the others are.
        if (m_Trial.Kind.How == Payment::Ad) test::TestAdService::Install();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        Await([] { return test::IsInState(GameState::Battle) && Director::Get<PlayerDeathDirector>(); });
        BattleMessage::Route(BattleMessage::Type::RoomEvent,
                             BattleMessage::RoomEventData{.Event = RoomEvent::PlayerDeath});
        if (m_Trial.Kind.How == Payment::Ad) OfferTheVideo();
        constexpr std::array<const char*, 3> controls{"Free", "Gems", "Watch"};
        const char* control = controls.at(static_cast<size_t>(m_Trial.Kind.How));
        Ref<engine::SceneObject> button;
        Await([&] {
            Ref<BattleCompleteMenu> menu;
            if (MenuManager::Instance()->TryGetMenu(menu)) button = test::FindShown(menu, control);
            return static_cast<bool>(button);
        });
        // What the pause of the app saves of the dead hero, which stands in for her here.
        AccountPrefs::ForceSetAntiExploitBattlePrefs(0, 0, 0);
        Await(IsSettled);
        m_Trial.Paying = true;
        test::Tap(button);
        Await([] { return false; });
    }

    /// The starter offer names no key for the video, which ads need; the account holds this one.
    void OfferTheVideo() {
        Ref<BattleCompleteMenu> menu;
        Await(
            [&] { return MenuManager::Instance()->TryGetMenu(menu) && menu->CurrentSubMenu() == SubMenuType::Revive; });
        test::SetField(*menu->Revive(), "m_UnlockTokenAdReviveButton", std::string("Key_ReviveUnlocked"));
        menu->Revive()->OnSetup();
    }

    void Resume() {
        if (!test::AnswerResumeOffer(Awaiter(), true))
            throw engine::InvalidOperationException("The run was not offered for resume");
        Await([] { return test::IsInState(GameState::Battle); });
        const Ref<BattleResult> result = Director::Get<AccountBattle>()->Result();
        Report(Json::Object({{"revives", result->ReviveCount},
                             {"dead", PlayerShouldBeDead().Evaluate(nullptr)},
                             {"pending", Director::Get<AccountBattle>()->HasPendingRevive()},
                             {"Cur_Revive", QuorAccount::Inventory()->GetKeyQuantity("Cur_Revive")},
                             {"Cur_Hard", QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard")}}));
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        if (m_Trial.Paying && m_Trial.Kind.When == Kill::BeforeRequest) raise(SIGKILL);
        const ScriptedServer::Reply reply = ForkedLaunch::Carry(request);
        if (m_Trial.Paying && m_Trial.Kind.When == Kill::BeforeReply) raise(SIGKILL);
        if (m_Trial.Paying) m_Trial.Replied = true;
        return reply;
    }

    /// After the reply, at the first write of the store: the spend's changes or the paid revive reach the disk.
    void OnFlush(engine::Preferences::FlushStage stage) {
        if (stage == engine::Preferences::FlushStage::After && m_Trial.Replied && m_Trial.Kind.When == Kill::AfterReply)
            raise(SIGKILL);
    }

    Trial& m_Trial;
};

class ReviveKillTest : public test::KillTrialTest<Trial, ReviveLaunch, testing::TestWithParam<Case>> {
protected:
    ReviveKillTest() : KillTrialTest(test::ChapterSheets(3, 3)) {
        test::PrepareGameForRuns();
        // A new account holds one Second Wind; the gems are offered only to one that holds none.
        Backend().Control(
            GetParam().How == Payment::Gems
                ? R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"FtTk_Shop":1,"Cur_Revive":-1}})"
                : R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1}})");
    }
};

TEST_P(ReviveKillTest, TheRevivePaidAroundTheKillIsTakenAtMostOnceAndHonouredWhenTaken) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));

    const Json items = test::ServerItems(Backend(), report);
    const bool paid = GetParam().When != Kill::BeforeRequest;
    // The video's revive costs what the offer's item does.
    const bool secondWind = GetParam().How != Payment::Gems;
    EXPECT_EQ(test::CountIn(items, "Cur_Revive"), secondWind && !paid ? 1 : 0);
    EXPECT_EQ(test::CountIn(items, "Cur_Hard"), !secondWind && paid ? 70 : 100);
    for (const char* id : {"Cur_Revive", "Cur_Hard"})
        EXPECT_EQ(report.At(id).AsInt64(), test::CountIn(items, id)) << "of " << id << " on the device and the server";
    // Paid: the resumed hero is alive with the revive counted. Not paid: she falls again, and is offered it again.
    EXPECT_EQ(report.At("revives").AsInt64(), paid ? 1 : 0);
    EXPECT_EQ(report.At("dead").AsBool(), !paid);
    EXPECT_FALSE(report.At("pending").AsBool());
}

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    constexpr std::array<const char*, 3> payments{"SecondWind", "Gems", "Ad"};
    constexpr std::array<const char*, 3> kills{"KilledBeforeRequest", "KilledBeforeReply", "KilledAfterReply"};
    return Concat(payments.at(static_cast<size_t>(info.param.How)), kills.at(static_cast<size_t>(info.param.When)));
}

INSTANTIATE_TEST_SUITE_P(, ReviveKillTest,
                         testing::Values(Case{Payment::SecondWind, Kill::BeforeRequest},
                                         Case{Payment::SecondWind, Kill::BeforeReply},
                                         Case{Payment::SecondWind, Kill::AfterReply},
                                         Case{Payment::Gems, Kill::BeforeRequest},
                                         Case{Payment::Gems, Kill::BeforeReply}, Case{Payment::Gems, Kill::AfterReply},
                                         Case{Payment::Ad, Kill::BeforeRequest}, Case{Payment::Ad, Kill::BeforeReply},
                                         Case{Payment::Ad, Kill::AfterReply}),
                         NameOf);

} // namespace
