/*
 * Checks the developer commands on three levels: the payloads they build, how a release build
 * refuses them, and what routed cheat messages do to the account and its offline queue. Payloads
 * are compared as parsed JSON, online requests run against a scripted session, and queued commands
 * are read back from the stored preferences. The cheat message tests compare the device's state
 * with the queue, because the two may differ on purpose.
 */
#include "debug/commands/dev_commands.h"

#include "account/account_progress.h"
#include "account/server/account_offline_rpc_queue.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "debug/commands/cheat_message.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "run/chapters/chapter_data.h"
#include "support/account_test.h"

namespace {

using namespace QuorRPC;
using engine::Json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Takes only the inner "payload" member of the envelope. Parsing it keeps spacing out of the
// comparison.
Json PayloadOf(const Ref<RPC::Command>& command) {
    return Json::Parse(command->GetPayload(0, "")).At("payload");
}

/// The commands as the server reads them, in the order the device queued them.
std::vector<Json> QueuedCommands() {
    // The queue is read from storage and not from memory, so pending changes must be written first
    // or the latest commands would be missing.
    Director::Get<QuorAccount>()->WriteDirtySubstates();
    const Json queue = Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountOfflineRPCQueue"));
    std::vector<Json> commands;
    for (const Json& command : queue.At("Queue").Items()) commands.push_back(command);
    return commands;
}

Ref<InventoryTransaction> Grant(const Inventory& delta) {
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta);
}

using DevCommands = RpcTest;

TEST_F(DevCommands, PayloadsFollowTheServersVocabulary) {
    test::LoadAccountTables();
    // The schedule's four numbers are lengths, while the payload holds running sums: 0, 0 + 30 =
    // 30, 30 + 180 = 210 and 210 + 30 = 240. A single event ID is sent as a list of one. The
    // chapter and transaction commands also carry the time they were made.
    const struct {
        Ref<RPC::Command> Command;
        const char* Payload;
    } cases[] = {
        {New<DevCommand::AddEventScheduleRequest>("Spring", Command::EventSchedule(0, 30, 180, 30)),
         R"({"event_id":"Spring","pre_date":0,"sdt":30,"edt":210,"post_date":240})"},
        {New<DevCommand::RemoveEventRequest>("Spring"), R"({"event_ids":["Spring"]})"},
        {New<DevCommand::RemoveEventRequest>(std::vector<std::string>{"a", "b"}), R"({"event_ids":["a","b"]})"},
        {New<DevCommand::ServerError>(), R"({"dispenser_id":"THIS_ID_DOESNT_EXIST"})"},
        {New<DevCommand::ServerCrash>(), R"({})"},
        {New<DevCommand::ByPassStoreItemsRequest>(std::vector<std::string>{"Gems"}), R"({"store_item_ids":["Gems"]})"},
        {New<Command::SkipDashHourDebug>(true), R"({"show_next":true})"},
        {New<Command::SetPreviousLoginRewardDebug>(1, 4), R"({"prev_month_rewarded":1,"prev_month_progress":4})"},
        {New<Command::SetWorkshopRewardDebug>("Chest", 2), R"({"reward_id":"Chest","reward_amount":2})"},
        {New<DevCommand::SetChapter>("Chapter01", 7),
         R"({"payload_ts":1700000000,"chapter_id":"Chapter01","room_index":7})"},
        {New<DevCommand::Transaction>(*Grant({{"Cur_Hard", 5}})),
         R"({"payload_ts":1700000000,"transaction":{"delta":{"Cur_Hard":5},"src":"Cheat","ts":1700000000}})"},
    };
    for (const auto& [command, payload] : cases) EXPECT_EQ(PayloadOf(command), Json::Parse(payload)) << command->Name;

    // The text form prints the four lengths as given and not their sums.
    EXPECT_EQ(Command::EventSchedule(1, 2, 3, 4).ToString(), "Delay: 1, Pre: 2, Main:3, Post:4");
}

TEST_F(DevCommands, AReleaseBuildFailsOnlineDevCommandsAtOnceAndStillExpiresEvents) {
    StartSession();
    Core::BuildConfig::Current().IsRelease = true;
    // An empty list of store items is refused like the rest, so the build check doesn't depend on
    // the arguments.
    const Ref<RPC::Command> refused[] = {
        New<DevCommand::AddEventScheduleRequest>("E", Command::EventSchedule()),
        New<DevCommand::RemoveEventRequest>("E"),
        New<DevCommand::ExpireDevEventRequest>("E"),
        New<DevCommand::ResetTaskRequest>("T"),
        New<DevCommand::ResetAchievementRequest>(),
        New<DevCommand::ByPassStoreItemsRequest>(std::vector<std::string>{}),
        New<DevCommand::ServerCrash>(),
        New<DevCommand::ServerError>(),
    };
    for (const Ref<RPC::Command>& command : refused) {
        // Nothing is stepped or settled between the request and the checks, so the failure
        // callback has to run inside Request itself.
        std::optional<RPC::ErrorType> failure;
        const auto request = command->Request([&](RPC::ErrorType type, int) { failure = type; });
        EXPECT_EQ(failure, RPC::ErrorType::Client) << command->Name;
        EXPECT_TRUE(request->IsDone());
    }
    const std::vector<std::string> errors = TakeErrors();
    // One error for each refused command. The assertion also guards the access to the first entry
    // below.
    ASSERT_EQ(errors.size(), std::size(refused));
    EXPECT_THAT(errors[0],
                HasSubstr("[QuorRPC.DevCommand.OnlineDevCommand] dev.cheat_add_event is of type DevCommand"));

    Answer();
    // ExpireEventRequest is let through in a release build, unlike ExpireDevEventRequest above.
    const auto expiry = New<DevCommand::ExpireEventRequest>("Piggy")->Request();
    Settle();
    EXPECT_TRUE(expiry->IsSuccess());
    // This is the only body that was sent, which also shows that none of the refused commands
    // reached the server.
    EXPECT_THAT(Bodies(), ElementsAre(HasSubstr("event.expire_event")));
}

using CheatMessages = AccountTest;

TEST_F(CheatMessages, AReleaseBuildNeitherAppliesNorQueuesCheats) {
    Core::BuildConfig::Current().IsRelease = true;
    test::CreateAccount({{"Cur_Hard", 1}});

    CheatMessage::Route(CheatMessage::Type::Transaction, Grant({{"Cur_Hard", 500}}));
    CheatMessage::Route(CheatMessage::Type::SetChapter, CheatMessage::SetChapter("Chapter01", 2));
    // Enqueuing directly goes around the router, so the queue must refuse the command by itself.
    // The single error expected below comes from here, as the two routed cheats are dropped
    // without one.
    Director::Get<AccountOfflineRPCQueue>()->Enqueue(New<DevCommand::Transaction>(*Grant({{"Cur_Hard", 1}})), "test");

    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 1);
    // A room index of -1 stands for a chapter without progress.
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("Chapter01"), -1);
    EXPECT_THAT(QueuedCommands(), IsEmpty());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[OfflineRPCData] dev.transaction is not enabled")));
}

TEST_F(CheatMessages, SetChapterClampsOnTheDeviceSendsAsRoutedAndSkipsUnknownChapters) {
    test::CreateAccount();
    CheatMessage::Route(CheatMessage::Type::Transaction, Grant({{"Cur_Hard", 500}}));
    // 999 is past the last room. The device stores the last room index, but the queued command
    // keeps 999.
    CheatMessage::Route(CheatMessage::Type::SetChapter, CheatMessage::SetChapter("Chapter01", 999));
    CheatMessage::Route(CheatMessage::Type::SetChapter, CheatMessage::SetChapter("NoSuchChapter", 3));

    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 500);
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("Chapter01"), ChapterDataDB::Get("Chapter01")->LastRoomIndex());
    // The unknown chapter changes nothing on the device, yet its command is still queued as the
    // third entry.
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("NoSuchChapter"), -1);

    const std::vector<Json> queued = QueuedCommands();
    // The entries are read by index below, so the count must hold first. They stand in the order
    // in which they were routed.
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].At("Name"), Json("dev.transaction"));
    EXPECT_THAT(queued[1].Dump(), HasSubstr(R"("room_index":999)"));
    EXPECT_THAT(queued[2].Dump(), HasSubstr(R"("chapter_id":"NoSuchChapter")"));
}

TEST_F(CheatMessages, TransactionZoneAndBattleGrantsOutsideABattleReachNoOne) {
    test::CreateAccount({{"Cur_Hard", 1}});
    // Outside a battle both routes return false, and the grant doesn't fall back to the account,
    // which keeps its 1.
    EXPECT_FALSE(CheatMessage::Route(CheatMessage::Type::TransactionZone, Grant({{"Cur_Hard", 5}})));
    EXPECT_FALSE(CheatMessage::Route(CheatMessage::Type::TransactionBattle, Grant({{"Cur_Hard", 5}})));
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 1);
}

} // namespace
