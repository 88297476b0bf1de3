/*
 * Drives the account's connection to the server and tracks, with two stored timestamps, whether
 * the last offline commands arrived. After a start from disk, OnUpdate runs TryConnect as a task
 * until a login succeeds; OnConnect then compares timestamps, starts the RPC session and passes
 * the login to the account. During a session OnRPCSent stores the newest timestamp sent and
 * OnRPCComplete the one confirmed. m_Active permits background connecting: a start from disk or a
 * conflict over an own repeat sets it, and a start from the server, a foreign account, any other
 * session end and destruction clear it.
 */
#include "account/account_session.h"

#include "account/account_init_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/login_commands.h"
#include "account/session_end_popup.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/login/super_login_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/server_error_codes.h"
#include "network/rpc/service.h"
#include "platform/device/device_util.h"

QUOR_REGISTER(AccountSessionData) {
    QUOR_FIELDS(LastPayloadTimestamp, PendingPayloadTimestamp, InitAccountDataVersion);
}

QUOR_REGISTER(AccountSession) {}

using Core::DebugUtil::DevException;

namespace {

/// The offline command that gives a message its payload timestamp.
struct NewestCommand {
    std::string Name;
    int64_t Timestamp = 0;
};

// Requests that are not offline commands are skipped. Of the timestamps 5, 9 and 7 the command
// with 9 wins; a batch without offline commands gives timestamp 0, which the callers read as none.
NewestCommand FindNewestOffline(const std::vector<Ref<RPC::RequestBase>>& requests) {
    NewestCommand newest;
    for (const Ref<RPC::RequestBase>& request : requests) {
        const auto command = Cast<QuorRPC::Command::Offline>(request->GetCommand());
        if (command && command->Timestamp > newest.Timestamp) newest = {command->Name, command->Timestamp};
    }
    return newest;
}

// Only reports and changes no state. Received 0 with nothing sent passes, as does 9 when 9 is both
// pending and sent. Received 7 against a pending and sent 9 fails both comparisons.
void CheckConfirmation(int64_t received, int64_t pending, const NewestCommand& sent) {
    if (received == 0) {
        if (sent.Timestamp == 0) return;
        return DevException("AccountSession.OnRPCComplete() Sent offline command {0} with ts {1} but recieved ts 0",
                            sent.Name, sent.Timestamp);
    }
    if (received != pending)
        DevException("AccountSession.OnRPCComplete() Received ts {0} expected sent ts {1}", received, pending);
    if (sent.Timestamp == 0) {
        DevException("AccountSession.OnRPCComplete() Received ts {0} but no offline command was sent", received);
    } else if (sent.Timestamp != received) {
        DevException("AccountSession.OnRPCComplete() Received ts {0} that does not match {1} from offline command {2}",
                     received, sent.Timestamp, sent.Name);
    }
}

void RequestLogin(BootflowAnalyticsDirector::Origin origin, LoginType type) {
    BootflowAnalyticsDirector::Instance()->SetOrigin(origin, true);
    GameStateManager::RequestState(GameState::Login, New<SuperLoginStateTransition::Context>(false, type));
}

/// A conflict in answer to this device's own repeat of a command whose answer it lost.
bool IsOwnRepeatApplied(const RPC::RequestBase& request) {
    // All three conditions are needed: the same conflict in answer to a first send is not
    // explained by a lost answer, and ends the session with the popup.
    return request.Error() == RPC::ErrorType::Server &&
           request.ServerErrorCode() == RPC::ServerErrorCodes::AccountConflict && request.GetCommand()->IsRepeat;
}

bool CanConnect() {
    // There is nothing to attempt while a session runs, without a network, or without both an ID
    // and a password to log in with.
    const Ref<RPC::Service> service = RPC::Service::Instance();
    return service && !service->IsSessionActive() && Core::InternetReachabilityDirector::IsReachable() &&
           AccountRecordDirector::Record()->HasLocal();
}

} // namespace

bool AccountSession::TryingToConnect() {
    const auto session = Director::Get<AccountSession>();
    // A finished task stays in m_ConnectTask, so finding one there does not yet mean that an
    // attempt is running.
    return session && session->m_ConnectTask && !session->m_ConnectTask->Complete();
}

void AccountSession::NewSession() {
    RequestLogin(BootflowAnalyticsDirector::Origin::Other, LoginType::Local);
}

void AccountSession::StompLocal() {
    RequestLogin(BootflowAnalyticsDirector::Origin::Error, LoginType::Stomp);
}

void AccountSession::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Account = Director::Get<QuorAccount>();
    Chrono::Register(this);
    using RPC::Message;
    m_Subscriptions.Add<Message>(Message::Type::SessionEnded, Bind(this, &AccountSession::OnSessionEnded));
    m_Subscriptions.Add<Message>(Message::Type::RPCSent, Bind(this, &AccountSession::OnRPCSent));
    m_Subscriptions.Add<Message>(Message::Type::RPCComplete, Bind(this, &AccountSession::OnRPCComplete));
}

void AccountSession::OnDestroy() {
    // Also tells a login still awaited in TryConnect to drop its answer.
    m_Active = false;
    Chrono::Deregister(this);
    m_Subscriptions.Clear();
}

void AccountSession::OnInitializeFromDisk(bool) {
    m_Active = true;
    // An account that already has a version keeps it, even when a newer one exists by now, because
    // it records what this account was given.
    if (m_State->InitAccountDataVersion != AccountSessionData::UNINITIALIZED_ACCOUNT) return;
    m_State->InitAccountDataVersion = AccountInitInventoryDB::GetLatestVersion()->VersionNum();
    Log("OnInitializeFromDisk", Concat("Account uninitialized setting version ", m_State->InitAccountDataVersion));
    Dirty();
}

void AccountSession::OnInitializeFromServer(const LoginResponse& login) {
    m_Active = false;
    const int64_t timestamp = login.user.last_payload_ts;
    // Both timestamps take the server's value, so nothing counts as sent but unconfirmed.
    m_State->LastPayloadTimestamp = timestamp;
    m_State->PendingPayloadTimestamp = timestamp;
    RPC::Service::Instance()->StartSession(login.session.session_id, login.session.encryption_key, timestamp);
}

void AccountSession::OnUpdate(double) {
    if (!m_Active || !CanConnect()) return;
    // Reached only when a connection is possible, so time spent offline does not count towards the
    // retry delay.
    m_RetryTimer.Update();
    // The second check keeps attempts from overlapping when a login takes longer than the delay.
    if (!m_RetryTimer.IsDone() || TryingToConnect()) return;
    m_ConnectTask = Core::TaskManager::Instance()->CreateTask(TryConnect());
    m_ConnectTask->Start();
}

Routine AccountSession::TryConnect() {
    Log("TryConnect", "Try to connect to server with account " + m_Account->UserData()->ID());
    const auto command = New<QuorRPC::Command::Login>(DeviceUtil::GetCountryCode(), m_State->InitAccountDataVersion);
    const auto request = command->RequestResponse<LoginResponse>();
    co_await request;
    if (!request->IsSuccess()) {
        Log("TryConnect", "Failed to connect account to server");
        // Only a failure sets the timer; OnUpdate makes the next attempt once it has run out.
        m_RetryTimer.InitTimer(RETRY_DELAY);
    } else if (m_Active) {
        // m_Active is read again after the wait, since it may have been cleared while the request
        // ran; the answer is then ignored.
        OnConnect(request->Response());
    }
}

bool AccountSession::OnConnect(const Ref<LoginResponse>& login) {
    if (!m_Account->Accepts(*login)) {
        LogWarning("OnConnect", Format("The device holds {0} but logged in to {1}, taking that account from the server",
                                       m_Account->UserData()->ID(), login->user.user_id));
        // Cleared before the new login is requested, so that OnUpdate starts no further attempt in
        // the meantime.
        m_Active = false;
        StompLocal();
        return false;
    }
    // Logged before the timestamps change below, because the log tells its cases apart by
    // comparing them with the server's.
    LogConnect(*login);
    // Say 5 is confirmed and 9 is pending. If the server reports 9, the batch arrived and only its
    // answer was lost, so 9 becomes the confirmed one. If it reports 5, the batch did not arrive
    // and 5 stays.
    if (login->user.last_payload_ts == PendingPayloadTimestamp()) {
        // Stored as confirmed, or it would be forgotten once the next batch takes its place as the pending one.
        m_State->LastPayloadTimestamp = PendingPayloadTimestamp();
        Dirty();
    }
    // Must follow the update above, as the session starts from the confirmed timestamp.
    RPC::Service::Instance()->StartSession(login->session.session_id, login->session.encryption_key,
                                           LastPayloadTimestamp());
    m_Account->UpdateFromServer(login);
    return true;
}

void AccountSession::LogConnect(const LoginResponse& login) const {
    const int64_t server = login.user.last_payload_ts;
    std::string_view state = "out of sync with server!! We expect the next message sent to fail";
    if (server == PendingPayloadTimestamp()) {
        state = "in sync with server, we had a pending message from the previous session that the server received";
    } else if (server == LastPayloadTimestamp()) {
        state = "in sync with server";
    }
    Log("OnConnect", Concat("Account connected ", login.user.user_id, " and ", state, "\n",
                            Format("server ts: {0} sent ts: {1} received ts: {2} ", server, PendingPayloadTimestamp(),
                                   LastPayloadTimestamp())));
}

void AccountSession::OnRPCSent(const RPC::Message::RPCSent& sent) {
    const NewestCommand newest = FindNewestOffline(sent.Requests);
    // A batch without offline commands leaves the pending timestamp alone; storing 0 would forget
    // the one still awaiting an answer.
    if (newest.Timestamp == 0) return;
    m_State->PendingPayloadTimestamp = newest.Timestamp;
    // Written and flushed at once, so that after a crash the next start still knows what was sent.
    ForceDirty(Format("OnRPCSent Sent {0} ts: {1}", newest.Name, newest.Timestamp));
}

void AccountSession::OnRPCComplete(const RPC::Message::RPCComplete& complete) {
    const NewestCommand newest = FindNewestOffline(complete.CompletedRequests);
    const int64_t received = complete.Response->last_payload_ts;
    // A response with 0 confirms nothing, so the last confirmed timestamp stays.
    if (received != 0) {
        m_State->LastPayloadTimestamp = received;
        ForceDirty(Format("OnRPCComplete Received {0} ts: {1}", newest.Name, received));
    }
    // Checked last, when the server's timestamp is already stored, so a mismatch does not keep it
    // from being saved.
    CheckConfirmation(received, PendingPayloadTimestamp(), newest);
}

void AccountSession::OnSessionEnded(const RPC::RequestBase& request) {
    if (IsOwnRepeatApplied(request)) {
        // Nobody else played: the device only missed the answer. It connects again in the background and takes the
        // server's state, as after a launch without a network.
        Log("OnSessionEnded",
            Concat("The server had applied ", request.CommandName(), " already; connecting again to take its state"));
        // OnUpdate takes over from here, once CanConnect finds that the session is no longer
        // active.
        m_Active = true;
        return;
    }
    m_Active = false;
    OpenSessionEndPopup(request);
}
