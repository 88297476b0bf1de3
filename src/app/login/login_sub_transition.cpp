/*
 * Decides which account to log in and leaves the server's response, or none, with the owning
 * transition for the account setup. A device without a local account creates one; otherwise the
 * server's state is fetched, unless unsent local changes speak against it. `Stomp` is the shared
 * path for fetching: it settles the variant, sends the login and announces the result. A login
 * request that fails there is not fatal, as the setup then falls back to the disk.
 */
#include "app/login/login_sub_transition.h"

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/link/account_selection_director.h"
#include "account/server/account_offline_rpc_queue.h"
#include "account/server/login_commands.h"
#include "account/server/login_response.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "app/login/data_variant_director.h"
#include "network/quor_rpc_helper.h"
#include "platform/device/device_util.h"
#include "platform/social/social_authenticator_director.h"

namespace {

using LoginRequest = RPC::RequestResponse<LoginResponse>;

/// The device has given the account no initial inventory of its own.
constexpr int32_t NoInitialInventory = -1;

template <class TCommand>
Ref<LoginRequest> Send() {
    return New<TCommand>(DeviceUtil::GetCountryCode(), NoInitialInventory)->template RequestResponse<LoginResponse>();
}

} // namespace

// This is no coroutine itself but hands the chosen routine to the caller. `LoginType::Stomp`
// bypasses the test for unsent changes in `Local`, so the server's state is requested even if
// there are some.
Routine LoginSubTransition::OnLoad(Ref<SuperLoginStateTransition::Context> context) {
    Log("Initialize Account Record");
    if (!AccountRecordDirector::Record()->HasLocal()) return Create();
    return context->LoginType == LoginType::Stomp ? Stomp() : Local();
}

Routine LoginSubTransition::Create() {
    Log("Create");
    // The director takes the assignment from the login message, so it has to be listening before
    // that is sent.
    Director::Create<DataVariantDirector>();
    const auto timers = LoadingAnalyticsDirector::Instance();
    timers->StartLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);
    const auto request = New<QuorRPCHelper::RequiredRequest<LoginRequest>>();
    // The function itself is passed, not a finished request, so the helper decides when to make
    // one.
    co_await request->DoRequest(Send<QuorRPC::Command::Create>, "[" + TypeName() + "]");
    timers->EndLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);

    const Ref<LoginResponse> response = request->Value()->Response();
    response->new_account = true;
    m_StateTransition->SetLoginResponse(response);
    if (const auto signIn = SocialAuthenticatorDirector::Instance()->SelectedSocialAuthenticator())
        co_await AccountSelectionDirector::Instance()->LinkAccount(signIn->AuthenticatorType(), response->user.user_id,
                                                                   response->user.password);

    // In a conflict the player may have chosen the sign-in's account, which orphans the new one.
    if (const auto record = AccountRecordDirector::Record();
        record->HasLocal() && record->AccountID() != response->user.user_id) {
        // `Stomp` stores the chosen account's response over the new one and sends the login
        // message itself, so the message below must not follow.
        co_await Stomp();
        co_return;
    }
    AccountMessage::Route(AccountMessage::Type::Login, response);
}

Routine LoginSubTransition::Stomp() {
    Log("Stomp");
    const auto timers = LoadingAnalyticsDirector::Instance();
    timers->StartLoadingTimer(LoadingTimeKey::ServerCalls);
    const Ref<DataVariantDirector> variants = DataVariantDirector::Instance();
    variants->StartUpdatingVariant();
    // The update completes on failure as well, so a server that cannot answer does not block the
    // login here.
    co_await WaitUntil([&] { return variants->IsVariantUpdateComplete(); });
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_LOAD_VARIANT);

    timers->StartLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);
    const Ref<LoginRequest> request = Send<QuorRPC::Command::Login>();
    co_await request;
    timers->EndLoadingTimer(LoadingTimeKey::ServerCallsLoginRequest);
    // No request at all is treated like a failed one. With the response cleared, the account setup
    // initializes from disk.
    if (!request || !request->IsSuccess()) {
        Log("Failed to aquire account data");
        m_StateTransition->ClearLoginResponse();
        co_return;
    }

    // The response is stored before the message goes out, so the transition already holds it when
    // listeners react. They get the same object and may fill in its fields, as
    // `DataVariantDirector` does with empty test names.
    m_StateTransition->SetLoginResponse(request->Response());
    AccountMessage::Route(AccountMessage::Type::Login, request->Response());
    timers->EndLoadingTimer(LoadingTimeKey::ServerCalls);
}

// Unsent changes decide the path: the server's state does not contain them, so it is fetched only
// when there are none.
Routine LoginSubTransition::Local() {
    if (AccountOfflineRPCQueue::OutOfSync()) {
        Log("Local account is out of sync",
            "Local account is out of sync with the server, will try to connect to the server and push our changes");
        // The session will log in from the background, which needs a decided variant.
        DataVariantDirector::Instance()->KeepStoredVariant();
        // Without a response the setup starts from the disk, where the changes are, and then waits
        // for them to be sent if a session comes up.
        m_StateTransition->ClearLoginResponse();
        co_return;
    }
    Log("Local account has no modifications",
        "Local account " + AccountRecordDirector::Record()->AccountID() +
            " has no modifications, try to connact the server we will accept the account state from the server");
    co_await Stomp();
}
