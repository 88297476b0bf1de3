/*
 * Settles which account the login will use: the device's own, to which it tries to tie the chosen
 * sign-in, or the one that the sign-in already belongs to, which it writes into the account
 * record. SelectAccount picks the path. Before either path sends a command that names the sign-in,
 * it authenticates, then waits for a token, and stops if there is none. Linking runs through
 * LinkAccount and, on a conflict, ResolveConflict, which can turn back to TryGetSocialAccount. The
 * routines return no result, so later steps look again at the selected authenticator and the
 * record, the state they share.
 */
#include "account/link/account_selection_director.h"

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/link/account_link_status_director.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"
#include "network/internet_reachability_director.h"
#include "network/network_warning_service.h"
#include "network/quor_rpc_helper.h"
#include "platform/social/social_authenticator_director.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(AccountSelectionDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

constexpr const char* LogTag = "[AccountSelectionDirector]";

// The reply sits two levels down: Value() is the request that succeeded and Response() its answer,
// so callers read `request->Value()->Response()` once Require has finished.
template <class TResponse>
using Required = QuorRPCHelper::RequiredRequest<RPC::RequestResponse<TResponse>>;

/// Repeats the command until it succeeds, and leaves that request in `result`.
template <class TResponse>
Routine Require(Ref<Required<TResponse>> result, Ref<RPC::Command> command) {
    // DoRequest gets a factory rather than a request, so a repeat can start a new one. The command
    // itself is built once, so every repeat carries the ID and token it was made with.
    return result->DoRequest([command] { return command->RequestResponse<TResponse>(); }, LogTag);
}

// Null when no authenticator is selected, which is why the helpers below test it before they use
// it.
Ref<ISocialAuthenticator> Selected() {
    return SocialAuthenticatorDirector::Instance()->SelectedSocialAuthenticator();
}

std::string SelectedID() {
    return Selected() ? Selected()->ID() : "";
}

bool IsSelectedAuthenticated() {
    return Selected() && Selected()->IsAuthenticated();
}

/// The server takes a sign-in only with its proof, so one without is not sent: the request would be refused for ever.
std::string SelectedToken() {
    return IsSelectedAuthenticated() ? Selected()->Token() : "";
}

// The cheat account and an account fetched by a sign-in both enter the record here. They differ
// only in ID and password; the other arguments are chosen the same way for both.
void StoreAsNewAccount(std::string accountID, std::string password) {
    AccountRecordDirector::Instance()->SetAccountRecord(std::move(accountID), std::move(password),
                                                        GameUtil::IsTavorinBuild(), 0, {}, 0, true);
}

} // namespace

void AccountSelectionDirector::OnCreate() {
    SocialAuthenticatorDirector::Instance()->Init(nullptr);
}

Routine AccountSelectionDirector::SelectAccount(SocialAuthenticatorType type) {
    // Must come before the record is read: a cheat account stored here is then the local account
    // that the branch below sees.
    CheatAccount();
    Log(type, "SelectAccount Start");
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    // A local account is kept and linked. Without one, or when this type has to sign in again, the
    // account is looked up by the sign-in instead, and one that is found replaces whatever the
    // record held.
    if (record->HasLocal() && !SocialAuthenticatorDirector::Instance()->IsReauthenticationRequired(type)) {
        co_await TryLinkLocalAccount(type, record->AccountID());
    } else {
        co_await TryGetSocialAccount(type);
    }
    Log(type, "SelectAccount End");
}

void AccountSelectionDirector::CheatAccount() {
    if (!AccountRecordDirector::Record()->CanCheat()) return;
    const std::string& accountID = DebugOption::GetArg(QuorDebugOptions::AccountCheatID);
    if (accountID.empty()) return;
    Log("Cheat Account");
    const std::string& password = DebugOption::GetArg(QuorDebugOptions::AccountCheatPassword);
    // A cheat ID without a password argument falls back to the setting, and to an empty password
    // when the setting is absent too.
    StoreAsNewAccount(accountID, password.empty() ? engine::Settings::GetString("cheatAccountPassword", "") : password);
}

Routine AccountSelectionDirector::TryLinkLocalAccount(SocialAuthenticatorType type, std::string accountID) {
    Log(type, "TryLinkLocalAccount Start");
    const Ref<AccountLinkStatusDirector> status = AccountLinkStatusDirector::Instance();
    // Both conditions are needed: before the first try there is no answer to read, and during a
    // later one the answer may be about to change.
    co_await WaitUntil([&] { return status->Tried() && !status->IsTryingTask(); });
    // Without cached links it cannot be told whether this type is linked already, so the player is
    // not asked to sign in.
    if (!status->IsLinksAvailable()) {
        Log(type, "TryLinkLocalAccount End - No links are cached");
    } else if (status->IsAuthenticatorTypeLinked(type)) {
        Log(type, Format("TryLinkLocalAccount End - Account already linked in platform:{0}", type));
    } else {
        co_await AuthenticateSelectedSocial(type);
        // No password is passed, so LinkAccount takes it from the record. A sign-in that was
        // cancelled just above is caught there as well.
        co_await LinkAccount(type, accountID);
        Log(type, "TryLinkLocalAccount End");
    }
}

Routine AccountSelectionDirector::AuthenticateSelectedSocial(SocialAuthenticatorType type) {
    Log(type, "AuthenticateSelectedSocial Start");
    const Ref<SocialAuthenticatorDirector> social = SocialAuthenticatorDirector::Instance();
    if (social->IsTypeAuthenticated(type)) {
        // What follows sends the selected sign-in's ID under this type's code.
        social->Select(type);
        Log(type, "AuthenticateSelectedSocial End - Account already authenticated ID:" + SelectedID());
        co_return;
    }
    // Started only after the early return, so the timer measures real logins and not the case
    // where the player was signed in already.
    LoadingAnalyticsDirector::Instance()->StartLoadingTimer(LoadingTimeKey::SocialLinking);
    social->Login(type);
    // The wait also ends when nothing is selected, so coming back from here does not mean success.
    // TryGetSocialAccount and LinkAccount therefore check IsSelectedAuthenticated next.
    co_await WaitWhile([] { return Selected() && Selected()->Authenticating(); });
    LoadingAnalyticsDirector::Instance()->EndLoadingTimer(LoadingTimeKey::SocialLinking);
    Log(type, "AuthenticateSelectedSocial End ID:" + SelectedID());
}

Routine AccountSelectionDirector::ProveSelectedSocial(SocialAuthenticatorType type) {
    // A sign-in without a network could not fetch its proof from its service: it signs in again once the player has
    // heard of the network, as a request that must succeed waits for one. With a network, none is to be had.
    while (SelectedToken().empty() && IsSelectedAuthenticated() && !Core::InternetReachabilityDirector::IsReachable()) {
        Log(type, "The sign-in has no token without a network; signing in again");
        co_await NetworkWarningService::ShowWarningAsync(LogTag);
        co_await NextFrame();
        SocialAuthenticatorDirector::Instance()->Login(type);
        // The loop then tests again. It ends when a token has arrived, when the sign-in was lost,
        // or when the network is back; in the last two cases the token can still be empty, so both
        // callers test it themselves.
        co_await WaitWhile([] { return Selected() && Selected()->Authenticating(); });
    }
}

// Each early return leaves the account record as it was; only an answer with a user ID changes it.
Routine AccountSelectionDirector::TryGetSocialAccount(SocialAuthenticatorType type) {
    Log(type, "TryGetSocialAccount Start");
    co_await AuthenticateSelectedSocial(type);
    if (!IsSelectedAuthenticated()) {
        Log(type, "TryGetSocialAccount End - Link Cancelled or Unauthenticated");
        co_return;
    }
    co_await ProveSelectedSocial(type);
    const std::string token = SelectedToken();
    if (token.empty()) {
        Log(type, "TryGetSocialAccount End - The sign-in has no token to prove it");
        co_return;
    }
    const auto request = New<Required<AccountGetLinkResponse>>();
    // Returns only after a request has succeeded, so the value read on the next line is there.
    co_await Require(request, New<QuorRPC::Command::GetLink>(SelectedID(), type, token));
    const Ref<AccountGetLinkResponse> account = request->Value()->Response();
    if (account->user_id.empty()) {
        Log(type, "TryGetSocialAccount End - No link account found");
        co_return;
    }
    StoreAsNewAccount(account->user_id, account->password);
    Log(type, "TryGetSocialAccount End");
}

// The strings are taken by value because a coroutine's frame keeps its own copies of such
// parameters, while a reference could dangle after the first wait.
Routine AccountSelectionDirector::LinkAccount(SocialAuthenticatorType type, std::string accountID,
                                              std::string password) {
    Log(type, "LinkAccount Start");
    // The server binds a sign-in only to an account whose password the caller shows.
    if (const auto record = AccountRecordDirector::Record();
        password.empty() && record->HasLocal() && record->AccountID() == accountID)
        password = record->Password();
    if (!IsSelectedAuthenticated()) {
        Log(type, "LinkAccount End - Selected link is not authenticated");
        co_return;
    }
    co_await ProveSelectedSocial(type);
    const std::string token = SelectedToken();
    if (token.empty()) {
        Log(type, "LinkAccount End - The sign-in has no token to prove it");
        co_return;
    }
    // Copied once, so that the request, the conflict and the final message name the same sign-in
    // even if the selection changes during a wait.
    const std::string authenticatorID = SelectedID();
    const auto request = New<Required<AccountTryLinkResponse>>();
    co_await Require(request, New<QuorRPC::Command::TryLink>(accountID, authenticatorID, type, password, token));
    const Ref<AccountTryLinkResponse> link = request->Value()->Response();
    if (!link->isSuccess)
        co_await ResolveConflict(type, authenticatorID, accountID, password, link->conflicted_acct_info,
                                 link->local_acct_info);

    // Done after the conflict is settled, since either outcome there can change what the sign-in
    // is linked to.
    AccountLinkStatusDirector::Instance()->TryUpdate();
    // Announces only a link made without a conflict. When the player takes the other account,
    // ResolveConflict routes Restored itself.
    if (link->isSuccess) {
        Log(type, "Link Request Success");
        AccountMessage::Route(AccountMessage::Type::Link, AccountMessage::Linked{{}, authenticatorID, type});
    }
    Log(type, "LinkAccount End");
}

Routine AccountSelectionDirector::ResolveConflict(SocialAuthenticatorType type, std::string authenticatorID,
                                                  std::string accountID, std::string password, AccountInfo conflict,
                                                  AccountInfo local) {
    // Runs until the conflict is resolved, so the time that the player spends on the popup is
    // included.
    LoadingAnalyticsDirector::Instance()->StartLoadingTimer(LoadingTimeKey::AccountConflicted);
    Log(type, Format("Conflict detected\n Conflicted: {0} \n Local: {1}", conflict.ToString(), local.ToString()));
    co_await SystemPopup::OpenAsync(LocUtil::Localize("SysMsg_AccountConflict_Title"),
                                    LocUtil::Localize("SysMsg_AccountConflict_Body", Selected()->UserName(),
                                                      conflict.DisplayLevel(), local.DisplayLevel()),
                                    LocUtil::Localize("Common_Yes"), LocUtil::Localize("Common_Cancel"));

    // Only Accept keeps the local account. Every other result takes the branch that fetches the
    // sign-in's account over it.
    if (SystemPopup::Result() == SystemPopup::CloseResult::Accept) {
        Log(type,
            "Accept local, unlink social account from current account (orphaning that account) and link social to "
            "local");
        const auto command =
            New<QuorRPC::Command::SetLink>(accountID, authenticatorID, type, password, SelectedToken());
        co_await QuorRPCHelper::MustCompleteRequest<RPC::RequestBase>([command] { return command->Request(); }, LogTag,
                                                                      nullptr);
    } else {
        Log(type, "Accept social, local account will be orphaned");
        // The sign-in is normally authenticated by now, so this goes almost straight to the lookup
        // and stores the account that the sign-in belongs to in place of the local one.
        co_await TryGetSocialAccount(type);
        AccountMessage::Route(AccountMessage::Type::Restored,
                              AccountMessage::Restored{{}, local.user_id, type, conflict.user_id});
    }
    Log(type, "Conflict resolved");
    LoadingAnalyticsDirector::Instance()->EndLoadingTimer(LoadingTimeKey::AccountConflicted);
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_RESOLVE_CONFLICT);
}

void AccountSelectionDirector::Log(std::string_view text) {
    engine::Log::Info(Concat(LogTag, " ", text));
}

// Puts the type in front of the text and hands it to the other overload, which adds the tag.
void AccountSelectionDirector::Log(SocialAuthenticatorType type, std::string_view text) {
    Log(Format("({0}) {1}", type, text));
}
