/*
 * Caches which sign-in types are linked and refreshes that cache from the server. The retry task
 * counts as complete once the cache has entries and no update is required; TryUpdate makes one
 * required again. A link message adds its entry at once, without waiting for the server. The
 * queries read only the cache and never start a request.
 */
#include "account/link/account_link_status_director.h"

#include "account/account_record.h"
#include "app/states/game_state_manager.h"
#include "core/services/director_marks.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "platform/social/social_util.h"

QUOR_REGISTER(AccountLinkStatusDirector) {
    type.Mark(PersistentDirector{}).Mark(GameStateDirectorCreate{GameState::AccountLink});
}

void AccountLinkStatusDirector::OnCreate() {
    OnlineRetryTaskDirector::OnCreate();
    AccountMessage::RegisterAction(AccountMessage::Type::Link, Bind(this, &AccountLinkStatusDirector::OnAccountLinked),
                                   AccountMessage::CompletePriority::Record);
}

void AccountLinkStatusDirector::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::Link,
                                     Bind(this, &AccountLinkStatusDirector::OnAccountLinked));
    OnlineRetryTaskDirector::OnDestroy();
}

// TryTask sends the account ID from the local record, so there has to be one before it may run.
bool AccountLinkStatusDirector::CanTry() const {
    return !GameStateManager::IsPreGame() && AccountRecordDirector::Record()->HasLocal();
}

Routine AccountLinkStatusDirector::TryTask() {
    LogStatus("TryGetLinkStatus Start");
    const auto command = New<QuorRPC::Command::HasLink>(AccountRecordDirector::Record()->AccountID());
    const auto request = command->RequestResponse<AccountHasLinksResponse>();
    co_await request;
    // A failure leaves both the cache and the flag alone: earlier links still answer queries, and
    // a required update stays required.
    if (!request->IsSuccess()) {
        LogStatus("TryGetLinkStatus End - Request Has Link Failed");
        co_return;
    }
    SetFromServer(request->Response()->links);
    m_IsUpdateRequired = false;
    LogStatus("TryGetLinkStatus End");
}

void AccountLinkStatusDirector::TryUpdate() {
    // A flag set during a request would be lost, since TryTask clears it on success.
    if (IsTryingTask()) return;
    ResetTimer();
    m_IsUpdateRequired = true;
}

void AccountLinkStatusDirector::OnAccountLinked(const AccountMessage::Linked& link) {
    // The islinked flag must be set, because TryGetLinkInfo ignores entries without it. The entry
    // lasts until the next server answer replaces the cache.
    m_CachedLinks[link.AuthenticatorType] = {.islinked = true, .platform_user_id = link.PlatformAuthenticatorID};
}

void AccountLinkStatusDirector::SetFromServer(const OrderedMap<std::string, LinkStatusInfo>& links) {
    // The answer replaces the cache rather than merging with it, so a link that the server no
    // longer lists disappears.
    m_CachedLinks.clear();
    for (const auto& [code, info] : links) {
        engine::Log::Info(Format("[SocialLinksStatus] Set links status from server  {0} {1}", code, info.ToString()));
        SocialAuthenticatorType type{};
        // A code that matches no known type is logged above but not cached.
        if (QuorRPC::Command::SocialUtil::TryGetAuthenticatorPlatformFromCode(code, type)) m_CachedLinks[type] = info;
    }
    LogStatus("SetFromServer");
}

bool AccountLinkStatusDirector::IsAuthenticatorTypeLinked(SocialAuthenticatorType type) const {
    LogStatus(Format("IsAuthenticatorTypeLinked {0}", type));
    LinkStatusInfo info;
    return TryGetLinkInfo(type, info);
}

bool AccountLinkStatusDirector::TryGetFirstPartyLinkInfo(LinkStatusInfo& info) const {
    return TryGetLinkInfo(SocialAuthenticatorType::FirstParty, info);
}

bool AccountLinkStatusDirector::TryGetSocialNetworkLinkInfo(LinkStatusInfo& info) const {
    return TryGetLinkInfo(SocialAuthenticatorType::SocialNetwork, info);
}

bool AccountLinkStatusDirector::TryGetLinkInfo(SocialAuthenticatorType type, LinkStatusInfo& info) const {
    const LinkStatusInfo* cached = FindValue(m_CachedLinks, type);
    // An entry with islinked false is treated like a missing one. In both cases info is reset to
    // its defaults, so the caller never keeps details from an earlier call.
    info = cached && cached->islinked ? *cached : LinkStatusInfo();
    return info.islinked;
}

void AccountLinkStatusDirector::LogStatus(std::string_view text) const {
    std::string status(text);
    for (const auto& [type, info] : m_CachedLinks)
        status += Format("\nSocialLinksStatus [Type: {0}  {1}]", type, info.ToString());
    Log(status);
}
