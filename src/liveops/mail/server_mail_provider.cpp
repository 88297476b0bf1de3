/*
 * Two independent flows run here. The poll is driven by the retry base class through CanTry and
 * TryTask; a game state change merely resets its timer, and a successful reply replaces m_Messages
 * before m_Provided is raised. Reads, deletes and claims instead run as separate tasks, each
 * finishing a Pending that the caller already holds. Those tasks leave m_Messages alone, so a
 * deleted or claimed message stays in Messages() until a later poll succeeds.
 */
#include "liveops/mail/server_mail_provider.h"

#include "account/quor_account.h"
#include "core/localization/loc_util.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "hub/main_hub_menu.h"
#include "liveops/mail/account_mails.h"
#include "liveops/mail/mail_commands.h"
#include "network/rpc/server_error_codes.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(Harnvik::Mail::ServerMailProvider) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(PersistentDirector{});
}

namespace Harnvik::Mail {

using namespace QuorRPC::Command;

void ServerMailProvider::OnCreate() {
    // Set before the base's OnCreate, so that RetryTime() already returns the tuned period, not
    // the member's initial 300, if the base asks for it while starting.
    m_Period = GlobalTunableDB::MailPolling();
    OnlineRetryTaskDirector::OnCreate();
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeContinue,
                                     Bind(this, &ServerMailProvider::OnStateChangeContinue));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &ServerMailProvider::OnStateChangeFinish));
    QuorAccount::Mails()->RegisterProvider(this);
}

void ServerMailProvider::OnDestroy() {
    OnlineRetryTaskDirector::OnDestroy();
    // Each Bind repeats the object and method used in OnCreate, which is how the registered action
    // is identified; change both places together.
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeContinue,
                                       Bind(this, &ServerMailProvider::OnStateChangeContinue));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &ServerMailProvider::OnStateChangeFinish));
}

void ServerMailProvider::OnStateChangeContinue(const GameStateMessage::StateChange& change) {
    if (change.State == GameState::Login) ResetTimer();
}

void ServerMailProvider::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    if (change.State == GameState::MainMenu) ResetTimer();
}

bool ServerMailProvider::CanTry() const {
    // Exists() comes first so that Instance() is not reached without a menu manager.
    return MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen<MainHubMenu>();
}

void ServerMailProvider::LogFailure(const RPC::RequestBase& request) const {
    const std::string line = Format("Log Error Code [{0}] - {1}", request.ServerErrorCode(), request.Error());
    // The transport has reported a lost connection or session, or an account played elsewhere, already, and the next
    // poll tries again.
    const RPC::ErrorType error = request.Error();
    // The code counts as a conflict only together with the Server error type; a Server error with
    // any other code is still logged as an error.
    const bool conflict =
        error == RPC::ErrorType::Server && request.ServerErrorCode() == RPC::ServerErrorCodes::AccountConflict;
    if (error == RPC::ErrorType::Network || error == RPC::ErrorType::NoSession || conflict) return LogWarning(line);
    LogError(line);
}

Routine ServerMailProvider::TryTask() {
    const auto request =
        New<MailInboxRequest>("", InboxLimit, LocUtil::CurrentLanguage())->RequestResponse<MailInboxResponse>();
    // This and the two exits below leave m_Messages as it was and raise nothing, so a failed poll
    // keeps the last known inbox.
    if (!request) co_return;
    co_await request;
    if (!request->IsSuccess()) co_return LogFailure(*request);
    const Ref<MailInboxResponse> response = request->Response();
    if (!response) co_return;
    Log(Format("Mail response with {0} MessageInfo", response->messages.size()));
    // The reply is the whole inbox, so the list is rebuilt and not merged. A reply with no
    // messages empties it, and subscribers are still told.
    m_Messages.clear();
    for (const auto& [key, record] : response->messages) m_Messages.push_back(New<ServerMailMessage>(record));
    if (m_Provided) m_Provided(m_Messages);
}

// Returns before the server answers; the result is false when the request could not be made or did
// not succeed.
Ref<Pending<bool>> ServerMailProvider::NotifyRead(const Ref<MailMessage>& message) {
    auto done = New<Pending<bool>>();
    Core::TaskManager::Instance()->CreateTask(Notify(New<MailReadMessageRequest>(message->MessageId), done))->Start();
    return done;
}

Ref<Pending<bool>> ServerMailProvider::NotifyDelete(const Ref<MailMessage>& message) {
    auto done = New<Pending<bool>>();
    Core::TaskManager::Instance()->CreateTask(Notify(New<MailDeleteMessageRequest>(message->MessageId), done))->Start();
    return done;
}

Ref<Pending<Ref<MailClaimResponse>>> ServerMailProvider::ClaimReward(const Ref<MailMessage>& message) {
    auto done = New<Pending<Ref<MailClaimResponse>>>();
    Core::TaskManager::Instance()->CreateTask(Claim(New<MailClaimMessageRequest>(message->MessageId), done))->Start();
    return done;
}

// Parameters are taken by value because the coroutine outlives the call that created it: its frame
// must own the command and the Pending across co_await. Each path completes `done` once, since a
// path that skipped it would leave the waiter without an answer.
Routine ServerMailProvider::Notify(Ref<RPC::Command> command, Ref<Pending<bool>> done) {
    const Ref<RPC::RequestBase> request = command->Request();
    if (!request) co_return done->Complete(false);
    co_await request;
    if (!request->IsSuccess()) LogFailure(*request);
    done->Complete(request->IsSuccess());
}

Routine ServerMailProvider::Claim(Ref<RPC::Command> command, Ref<Pending<Ref<MailClaimResponse>>> done) {
    // This request goes out with an overlay, unlike the read and delete requests.
    const auto request = Cast<Online>(command)->RequestResponseWithOverlay<MailClaimMessageResponse>();
    auto response = New<MailClaimResponse>();
    if (!request) {
        // With no request there is no server error to copy, so the failure is reported as a client
        // one.
        response->ErrorType = RPC::ErrorType::Client;
        co_return done->Complete(response);
    }
    co_await request;
    if (request->IsSuccess() && request->Response()) {
        response->Rewards = request->Response()->rewards.items;
    } else {
        // A failed claim is not logged here as Notify does; the type and code travel to the
        // waiter, who has to check them before using Rewards.
        response->ErrorType = request->Error();
        response->ErrorCode = request->ServerErrorCode();
    }
    done->Complete(response);
}

} // namespace Harnvik::Mail
