#pragma once

#include "account/account_message.h"
#include "account/link/link_commands.h"
#include "network/online_retry_task.h"

/// Knows which sign-ins the device's account is linked to, by asking the server in the background.
class AccountLinkStatusDirector : public OnlineRetryTaskDirector {
public:
    static Ref<AccountLinkStatusDirector> Instance() { return Director::GetOrCreate<AccountLinkStatusDirector>(); }

    bool IsLinksAvailable() const { return !m_CachedLinks.empty(); }
    bool IsAuthenticatorTypeLinked(SocialAuthenticatorType type) const;
    bool TryGetFirstPartyLinkInfo(LinkStatusInfo& info) const;
    bool TryGetSocialNetworkLinkInfo(LinkStatusInfo& info) const;
    /// Asks the server again at the next update, unless it is being asked now.
    void TryUpdate();

    bool IsComplete() const override { return IsLinksAvailable() && !m_IsUpdateRequired; }
    float RetryTime() const override { return 10.0f; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool CanTry() const override;
    Routine TryTask() override;

    void OnAccountLinked(const AccountMessage::Linked& link);
    void SetFromServer(const OrderedMap<std::string, LinkStatusInfo>& links);
    bool TryGetLinkInfo(SocialAuthenticatorType type, LinkStatusInfo& info) const;
    void LogStatus(std::string_view text) const;

    OrderedMap<SocialAuthenticatorType, LinkStatusInfo> m_CachedLinks;
    bool m_IsUpdateRequired = true;
};
