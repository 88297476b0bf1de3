/*
 * Drives the game's state changes through whole campaign runs, from a scripted login to the
 * results menu and, in one test, back to the hub. The fixture loads tables for a chosen number of
 * rooms, answers each request with an empty payload and a confirmation of its newest offline
 * command, and loads the menus. The rooms complete themselves, so the tests step until a state or
 * menu appears and then look at the account and at the commands that were sent.
 */
#include "account/account_progress.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "engine/text/language_source.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/ui/battle_complete_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/test_run.h"
#include "ui/menus/menu_manager.h"

namespace {

using engine::Json;

/// The game's own states play a run against a scripted server that takes every command.
class WholeRunTest : public AccountTest {
protected:
    explicit WholeRunTest(int rooms = 3) : m_Rooms(rooms) {}

    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(m_Rooms, m_Rooms));
        m_Server.SetHandler([](const ScriptedServer::Request& request) {
            return ScriptedServer::Reply{
                .Body = Json::Object({{"payload", Json::Object({})}, {"last_payload_ts", NewestOffline(request.Body)}})
                            .Dump(),
                .Headers = {{"Date", StartDate}}};
        });
        // A run takes 5 of these 20 Cur_Energy, which is why the first test expects 15 at its end.
        LogIn(test::MakeLogin(test::Wearing({{"Cur_Energy", 20}, {"Cur_Soft", 10}})));
        test::StartContent();
        const auto timeScale = engine::SceneObject::Create("TimeScale");
        timeScale->AddComponent<Core::TimeScaleManager>();
        // A run changes scenes, and the time scale manager would otherwise go with the scene it
        // was created in.
        engine::KeepAcrossScenes(timeScale);
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        Step();
    }

    /// The confirmation that a server gives: the newest offline command that the request carries, or 0.
    static int64_t NewestOffline(const std::string& body) {
        const Json envelope = Json::Parse(body);
        // Stays 0 for a request without any offline command. Stamps 5 and 9 in one batch give 9,
        // so a single reply confirms both.
        int64_t newest = 0;
        for (const Json& command : Members(envelope)) {
            if (const Json* stamp = command.At("payload").Find("payload_ts"))
                newest = std::max(newest, stamp->AsInt64());
        }
        return newest;
    }
    /// The commands of an envelope: itself, or those of its batch.
    static std::vector<Json> Members(const Json& envelope) {
        // A lone command becomes a list of one, so callers loop over both shapes in the same way.
        if (envelope.At("cmd").AsString() != "batch.process") return {envelope};
        return envelope.At("payload").At("cmds").Items();
    }

    /// The payloads of one command, whether it came alone or in a batch.
    std::vector<Json> Sent(std::string_view name) const {
        // Keeps repeats: a command that went out twice gives two payloads, which lets a test check
        // that the run was sent exactly once.
        std::vector<Json> payloads;
        for (const Json& envelope : Commands()) {
            for (const Json& command : Members(envelope)) {
                if (command.At("cmd").AsString() == name) payloads.push_back(command.At("payload"));
            }
        }
        return payloads;
    }
    // The state alone is not enough, since a wait could then end while the change to it is still
    // under way.
    static bool IsIn(GameState state) {
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }

    int m_Rooms;
};

TEST_F(WholeRunTest, PlayThreeRoomsAndReturnToTheHubWithTheRunSentOnce) {
    const auto log = New<test::RoomStateLog>();
    // Comes before the battle starts, as nobody plays the rooms here and the wait for the results
    // would otherwise run out.
    test::SelfCompletingRoom::JoinEveryRun();
    const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {});
    AccountBattle::StartNewBattle(context);
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    // The last room ends on the results, whose close control ends the run.
    ASSERT_TRUE(StepUntil([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); }, 60));
    // Rooms count from 0, so 2 is the last of three. The same count after the return to the hub
    // shows that leaving does not tear the room down again.
    EXPECT_EQ(std::ranges::count(log->States, std::string("2:Teardown")), 1);
    EXPECT_TRUE(Director::Get<AccountBattle>()->ContextIsValid()) << "the run is over only once the player leaves";
    Ref<BattleCompleteMenu> results;
    MenuManager::Instance()->TryGetMenu(results);
    results->OnMainMenuButtonClicked();
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::MainMenu); }, 60));
    Settle();

    const auto battle = Director::Get<AccountBattle>();
    EXPECT_FALSE(battle->ContextIsValid());
    EXPECT_EQ(std::ranges::count(log->States, std::string("2:Teardown")), 1);
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("Test"), 2);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy"), 15);

    const std::vector<Json> runs = Sent("battle.complete");
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].At("room_index").AsInt64(), 2);
    ASSERT_EQ(runs[0].At("transactions").Items().size(), 1u);
    EXPECT_EQ(runs[0].At("transactions").Items()[0].At("src").AsString(), "Battle");
    EXPECT_EQ(runs[0].At("transactions").Items()[0].At("delta").At("Cur_Energy").AsInt64(), -5);
}

class LongRunTest : public WholeRunTest {
protected:
    LongRunTest() : WholeRunTest(20) {}
};

TEST_F(LongRunTest, ATwentyRoomRunStaysSmallInStorage) {
    test::SelfCompletingRoom::JoinEveryRun();
    // Stays 0 until the callback has run, so the wait below also proves that the completion
    // message came.
    size_t bytes = 0;
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, [&](const AccountBattleState& state) {
        bytes = engine::ToJson(state, {.Tags = engine::TypeTags::WhereNeeded}).Dump().size();
    });
    AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
    ASSERT_TRUE(StepUntil([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); }, 120));
    AccountBattle::FinishBattle();
    ASSERT_TRUE(StepUntil([&] { return bytes > 0; }, 30));
    RecordProperty("StoredBytes", static_cast<int>(bytes));
    // 64 KiB are 65536 bytes, which leaves each of the twenty rooms about 3276 bytes.
    EXPECT_LT(bytes, 64u * 1024) << bytes << " bytes";
}

} // namespace
