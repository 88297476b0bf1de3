/*
 * Turns the result of the login step into a live account, then waits for the session and for
 * unsent local changes. The account comes from the login response if the owning transition holds
 * one, and otherwise from disk. A missing session does not stop the login: each wait also ends
 * when there is nothing left to wait for. The ban is checked last, on the inventory as it stands
 * after the synchronization.
 */
#include "app/login/account_setup_sub_transition.h"

#include "account/account_banned_popup.h"
#include "account/account_inventory.h"
#include "account/account_session.h"
#include "account/quor_account.h"
#include "account/server/account_offline_rpc_queue.h"
#include "account/server/login_response.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "core/localization/loc_util.h"
#include "items/keys/key_data.h"
#include "network/rpc/service.h"

namespace {

bool IsSessionActive() {
    const Ref<RPC::Service> service = RPC::Service::Instance();
    return service && service->IsSessionActive();
}

} // namespace

Routine AccountSetupSubTransition::OnLoad(Ref<SuperLoginStateTransition::Context>) {
    InitializeAccount();
    co_await SynchronizeSession();
    if (!QuorAccount::Inventory()->HasKey(KeyData::AccountBannedID)) co_return;
    while (true) {
        // Closing the popup only opens it again in a later frame.
        co_await AccountBannedPopup::OpenAsync(LocUtil::Localize("SysMsg_AccountBanned_Title"),
                                               LocUtil::Localize("SysMsg_AccountBanned_Body"),
                                               LocUtil::Localize("TXT_Btn_Support"), PopupMenuType::Undefined);
        // Without a popup to show, that returns at once.
        co_await NextFrame{};
    }
}

void AccountSetupSubTransition::InitializeAccount() {
    Log("Initialize account");
    const auto timers = LoadingAnalyticsDirector::Instance();
    timers->StartLoadingTimer(LoadingTimeKey::ServerCallsLoginResponse);
    const auto account = Director::GetOrCreate<QuorAccount>();
    // There is no response after a failed login request, or when local changes have yet to be
    // sent; the state on disk is then the one to use.
    if (Ref<LoginResponse> response; m_StateTransition->ConsumeLoginResponse(response)) {
        account->InitializeFromServer(response);
    } else {
        account->InitializeFromDisk(false);
    }
    timers->EndLoadingTimer(LoadingTimeKey::ServerCallsLoginResponse);
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_ACCOUNT);
}

Routine AccountSetupSubTransition::SynchronizeSession() {
    if (!IsSessionActive()) {
        Log("Account initialization did not start a session with the server, try now");
        // This lasts only while an attempt is going on, so it also ends without a session, and the
        // synchronization below is then skipped.
        co_await WaitWhile(AccountSession::TryingToConnect);
    }
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_RETRY_SESSION);

    if (IsSessionActive()) {
        Log("Session started");
        if (AccountOfflineRPCQueue::OutOfSync()) Log("Account has local changes, try to get in sync with server");
        // A session lost on the way ends the wait too; otherwise changes that cannot be sent would
        // hold up the login.
        co_await WaitWhile([] { return IsSessionActive() && AccountOfflineRPCQueue::OutOfSync(); });
    }
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_SYNC_SESSION);
}
