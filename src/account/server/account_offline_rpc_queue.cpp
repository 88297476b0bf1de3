/*
 * Carries results that the device has already applied to the server, through a stored queue of
 * commands. Message handlers turn finished runs, generated items, claimed tokens and cheats into
 * commands and add them to the queue. On each update the code either waits for the batch in flight
 * or, with an active session, compares the stored pending timestamps with the last one the server
 * confirmed and sends the next batch. Commands stay in the queue while they are in flight and
 * leave it once a reply or a confirmed timestamp settles them. PendingGUIDs is the link between
 * sessions: it is written before the requests go out and read again after a restart or a new
 * login.
 */
#include "account/server/account_offline_rpc_queue.h"

#include <ranges>

#include "account/quor_account.h"
#include "account/server/account_commands.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/server_error_codes.h"
#include "network/rpc/service.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

using QuorRPC::Command::Offline;

namespace {

/// The payload of an offline generation.
struct GenerationReport {
    int64_t last_period_claimed_ts = 0;
    Ref<InventoryTransaction> transaction;
    std::string timestamp_id;
};

/// Whether the command is worth sending again, in this session or the next.
bool CanSendAgain(const RPC::RequestBase& request) {
    // Network and NoSession errors say nothing against the command itself. Of the server's own
    // errors, only a wrong message number counts here, because it concerns the session's counter
    // and not the content.
    const RPC::ErrorType error = request.Error();
    return error == RPC::ErrorType::Network || error == RPC::ErrorType::NoSession ||
           (error == RPC::ErrorType::Server &&
            request.ServerErrorCode() == RPC::ServerErrorCodes::InvalidMessageNumber);
}

/// A finished run is sent until the server takes it, unless the server's rules refuse it: then the account takes the
/// server's state, as after any refusal, and the run is not counted against it again.
bool IsKeptWhenRefused(const Offline& command, const RPC::RequestBase& request) {
    // For a battle.complete command a Client or Payload error gives true, and so does a server
    // error other than NotAllowed; NotAllowed gives false, and UpdatePending then removes the
    // command. Other command names give false whatever the error.
    return command.Name == "battle.complete" && !(request.Error() == RPC::ErrorType::Server &&
                                                  request.ServerErrorCode() == RPC::ServerErrorCodes::NotAllowed);
}

// The map must not be empty, since the maximum of an empty range is undefined.
// CleanupPreviousSession checks for that first, and NextBatch calls this only after finding a
// queued command among the pending GUIDs.
int64_t HighestTimestamp(const OrderedMap<std::string, int64_t>& timestamps) {
    return std::ranges::max(timestamps | std::views::values);
}

} // namespace

QUOR_REGISTER(GenerationReport) {
    QUOR_FIELDS(last_period_claimed_ts, transaction, timestamp_id);
}

// The queue and its count have explicit keys, so the members can be renamed without changing the
// stored record. OutOfSync reads that record back before the director exists.
QUOR_REGISTER(OfflineRPCData) {
    QUOR_FIELD(m_Queue).Key("Queue");
    QUOR_FIELD(m_WrittenCount).Key("Count");
    QUOR_FIELDS(PendingGUIDs);
}

QUOR_REGISTER(AccountOfflineRPCQueue) {}

void OfflineRPCData::Add(const Ref<Offline>& command) {
    if (!command->IsEnabled())
        return Core::DebugUtil::DevException(Concat("[OfflineRPCData] ", command->Name, " is not enabled"));
    m_Queue.push_back(command);
}

// Searches from the newest end and erases at most one command; an unknown GUID changes nothing.
void OfflineRPCData::Remove(const std::string& guid) {
    const auto found = std::ranges::find(m_Queue.rbegin(), m_Queue.rend(), guid,
                                         [](const Ref<Offline>& command) -> auto& { return command->GUID; });
    // A reverse iterator's base() points one element past the one it refers to, hence the step
    // forward first. With A, B, C and a match on B, found.base() is C, while
    // std::next(found).base() is B.
    if (found != m_Queue.rend()) m_Queue.erase(std::next(found).base());
}

bool AccountOfflineRPCQueue::OutOfSync() {
    if (const auto queue = Director::Get<AccountOfflineRPCQueue>()) return queue->HasUnsentCommands();
    const std::string key = KeyFor(QuorAccount::StoredUserID(), TypeOf<AccountOfflineRPCQueue>());
    // A stored record that yields no object counts as nothing to send.
    const auto stored = RPC::Util::SafeDeserialize<OfflineRPCData>(PlayerPrefs::GetGlobalString(key));
    return stored && stored->Count() > 0;
}

// Commands already sent still count, because they stay in the queue until their outcome is known.
// Without a state the answer is no.
bool AccountOfflineRPCQueue::HasUnsentCommands() const {
    return m_State && m_State->Count() > 0;
}

void AccountOfflineRPCQueue::OnCreate() {
    QuorAccountSubstate::OnCreate();
    Chrono::Register(this);
    using Self = AccountOfflineRPCQueue;
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete, Bind(this, &Self::OnBattleComplete));
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::GenerateItemsOffline, Bind(this, &Self::OnGenerateItems));
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::AccountTokenClaimed, Bind(this, &Self::OnTokenClaim));
    m_Subscriptions.Add<TutSuite::Message>(TutSuite::Message::Type::GiveToken, Bind(this, &Self::OnGiveTutorialToken));
    // Release builds do not subscribe to the cheat messages, so cheat commands cannot enter the
    // queue through these handlers there.
    if (!Core::Util::IsRelease()) {
        m_Subscriptions.Add<CheatMessage>(CheatMessage::Type::SetChapter, Bind(this, &Self::OnCheatChapter));
        m_Subscriptions.Add<CheatMessage>(CheatMessage::Type::Transaction, Bind(this, &Self::OnCheatTransaction));
    }
}

void AccountOfflineRPCQueue::OnDestroy() {
    Chrono::Deregister(this);
    m_Subscriptions.Clear();
}

// A new login makes the replies to earlier requests irrelevant, so they are no longer waited for.
// The commands and their PendingGUIDs stay, and the next OnUpdate settles them by the new
// session's payload timestamp.
void AccountOfflineRPCQueue::OnInitializeFromServer(const LoginResponse&) {
    if (m_PendingMessages.empty()) return;
    Log("OnInitializeFromServer", Format("Clear {0} messages", m_PendingMessages.size()));
    m_PendingMessages.clear();
}

void AccountOfflineRPCQueue::Enqueue(const Ref<Offline>& command, std::string_view reason) {
    m_State->Add(command);
    StoreNow(reason);
}

// Both records must lose the GUID together: one left in PendingGUIDs would still count towards the
// batch's highest timestamp.
void AccountOfflineRPCQueue::RemoveFromQueue(const std::string& guid) {
    m_State->Remove(guid);
    m_State->PendingGUIDs.erase(guid);
}

void AccountOfflineRPCQueue::StoreNow(std::string_view reason) {
    // The account's changed substates are written along with the queue, so that storage does not
    // hold a command without the change it reports. When there is no account director, only the
    // queue is marked.
    if (const auto account = Director::Get<QuorAccount>()) account->WriteDirtySubstates();
    ForceDirty(reason);
}

void AccountOfflineRPCQueue::OnUpdate(double) {
    // While a batch is in flight nothing else happens here: the retry timer stands still and
    // commands queued meanwhile wait for a later batch.
    if (!m_PendingMessages.empty()) return UpdatePending();
    m_Timer.Update();
    const Ref<RPC::Service> service = RPC::Service::Instance();
    if (!m_Timer.IsDone() || !service || !service->IsSessionActive()) return;

    // This has to come before the check for unsent commands. A batch that arrived although its
    // replies were lost is dropped here instead of being sent a second time.
    CleanupPreviousSession(service->LastPayloadTimestamp());
    if (HasUnsentCommands() && Core::InternetReachabilityDirector::IsReachable())
        Send(NextBatch(service->LastPayloadTimestamp()));
}

void AccountOfflineRPCQueue::CleanupPreviousSession(int64_t confirmedTimestamp) {
    auto& pending = m_State->PendingGUIDs;
    // The highest timestamp stands for the whole batch. With pending stamps 70, 90 and 80, a
    // confirmed 90 removes all three commands, while a confirmed 60 leaves them for NextBatch to
    // repeat.
    if (pending.empty() || HighestTimestamp(pending) != confirmedTimestamp) return;
    Log("CleanupPreviousSession",
        Format("Server received {0} commands pending from last session, ", pending.size()) +
            Format("remove them from the queue, pending payload ts: {0} == last payload ts: {1}", confirmedTimestamp,
                   confirmedTimestamp));
    for (const auto& [guid, timestamp] : std::exchange(pending, {})) m_State->Remove(guid);
    Dirty();
}

// Must be called with a non-empty queue, as OnUpdate ensures, because the last command of the
// batch may be restamped.
AccountOfflineRPCQueue::Commands AccountOfflineRPCQueue::NextBatch(int64_t confirmedTimestamp) {
    const auto& pending = m_State->PendingGUIDs;
    Commands batch = m_State->Queue();
    // Reduces the copy to the unsettled batch. Commands added since then are left out, so they
    // cannot blur whether the earlier ones arrived.
    std::erase_if(batch, [&](const Ref<Offline>& command) { return !pending.contains(command->GUID); });
    if (batch.empty()) {
        batch = m_State->Queue();
    } else {
        Log("CleanupPreviousSession",
            Format("Server did NOT receive {0} commands pending from last session, ", pending.size()) +
                Format("they will be sent again this session, pending payload ts: {0} != last payload ts: {1}",
                       HighestTimestamp(pending), confirmedTimestamp));
    }
    const auto isNewer = [&](const Ref<Offline>& command) { return command->Timestamp > confirmedTimestamp; };
    // The batch needs one timestamp above the confirmed one, or its arrival could not be told
    // apart from the previous payload. With 500 confirmed and stamps 480 and 490, the last command
    // becomes 501. The batch shares its command objects with the queue, so the new stamp is stored
    // too. At the largest value the addition stops instead of overflowing.
    if (std::ranges::none_of(batch, isNewer)) batch.back()->Restamp(engine::SaturatingAdd(confirmedTimestamp, 1));
    return batch;
}

void AccountOfflineRPCQueue::Send(const Commands& batch) {
    std::string lines;
    // NextBatch has already included the queued commands that were pending, so clearing loses none
    // of them.
    m_State->PendingGUIDs.clear();
    for (const Ref<Offline>& command : batch) {
        m_State->PendingGUIDs[command->GUID] = command->Timestamp;
        m_PendingMessages.push_back(New<RPC::RequestBase>(command));
        lines += Concat(command->Name, " guid: ", command->GUID, "\n");
    }
    // Storing must come before the requests below. If the app stopped after sending but before
    // storing, the next session would not know which commands may have arrived.
    StoreNow(Format("Sending {0} from queue", batch.size()));
    Log("OnUpdate", Format("Sending {0} from queue\n {1}", batch.size(), lines));
    for (const Ref<RPC::RequestBase>& request : m_PendingMessages) RPC::Service::Instance()->Request(request);
}

void AccountOfflineRPCQueue::UpdatePending() {
    // The batch is settled as a whole; a single open request leaves the queue and the pending
    // GUIDs untouched.
    if (!std::ranges::all_of(m_PendingMessages, [](const auto& request) { return request->IsDone(); })) return;

    const auto completed = std::exchange(m_PendingMessages, {});
    std::string lines;
    int errors = 0;
    for (const Ref<RPC::RequestBase>& request : completed) {
        const auto command = Cast<Offline>(request->GetCommand());
        if (request->IsSuccess()) {
            lines += command->Name + " Successful\n";
        } else if (request->Error() == RPC::ErrorType::Network) {
            lines += command->Name + " Network error, try again\n";
            // The command stays in both the queue and PendingGUIDs, so after the delay the same
            // batch members are sent again.
            m_Timer.InitTimer(RETRY_DELAY);
        } else if (CanSendAgain(*request)) {
            // No delay is set here, as OnUpdate waits for an active session anyway.
            lines += command->Name + " Session ended, kept for the next one\n";
        } else if (IsKeptWhenRefused(*command, *request)) {
            // The device has applied the run already; dropping its report would lose it for good.
            lines += Format("{0} ERROR {1} code {2}, kept to try again\n", command->Name, request->Error(),
                            request->ServerErrorCode());
            m_Timer.InitTimer(RETRY_DELAY);
            ++errors;
        } else {
            lines += Format("{0} ERROR {1} code {2}\n", command->Name, request->Error(), request->ServerErrorCode());
            ++errors;
        }
        // A taken command leaves the queue, a finished run too: sending it again would apply it again.
        if (request->IsSuccess() || (!CanSendAgain(*request) && !IsKeptWhenRefused(*command, *request)))
            RemoveFromQueue(command->GUID);
    }
    if (errors > 0) {
        engine::Log::Error(Format("DiskServerQueue.UpdatePending() Completed {0} requests with {1} errors\n{2}",
                                  completed.size(), errors, lines));
    } else {
        Log("UpdatePending", Format("Completed {0} requests\n{1}", completed.size(), lines));
    }
    // If the app stops before this is stored, the record still lists the batch as pending, and the
    // next session's payload timestamp is compared with it.
    Dirty(Format("Completed {0} requests", completed.size()));
}

void AccountOfflineRPCQueue::OnBattleComplete(const AccountBattleState& battle) {
    if (battle.m_Result)
        Enqueue(New<QuorRPC::Command::BattleComplete>(engine::Value::Of(*battle.m_Result)), "OnBattleComplete");
}

void AccountOfflineRPCQueue::OnGenerateItems(const AccountMessage::GenerateItems& generation) {
    // The values are matched by position, so their order must follow the fields of
    // GenerationReport.
    const GenerationReport report{generation.GenerationTimestamp, generation.Transaction, generation.GeneratorID()};
    Enqueue(New<QuorRPC::Command::GenerateItems>(engine::Value::Of(report)), "OnGenerateItems");
}

void AccountOfflineRPCQueue::OnTokenClaim(const AccountMessage::ClaimData& claim) {
    Enqueue(New<QuorRPC::Command::ClaimTokens>(claim.TokensInventory()), "OnTokenClaim");
}

void AccountOfflineRPCQueue::OnGiveTutorialToken(const TutSuite::GiveTokenData& given) {
    Enqueue(New<QuorRPC::Command::ClaimTokens>(given.ToInventory()), "OnGiveTutorialToken");
}

void AccountOfflineRPCQueue::OnCheatChapter(const CheatMessage::SetChapter& chapter) {
    // Cheats are added without Enqueue, so the account's other substates are not written at this
    // point.
    m_State->Add(New<QuorRPC::DevCommand::SetChapter>(chapter.ID, chapter.RoomIndex));
    Dirty("OnCheatChapter");
}

void AccountOfflineRPCQueue::OnCheatTransaction(const InventoryTransaction& transaction) {
    m_State->Add(New<QuorRPC::DevCommand::Transaction>(transaction));
    Dirty("OnCheatTransaction");
}
