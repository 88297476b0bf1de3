#pragma once

#include <string>

#include "core/services/director.h"
#include "liveops/mail/mail_message.h"

namespace Harnvik::Mail {

/// Makes messages on the device, for the cheat pages' test mail. Its messages cannot be claimed.
class ClientMailProvider : public IDirector, public IMailProvider {
    QUOR_TYPE(ClientMailProvider);

public:
    void OnCreate() override;
    void OnDestroy() override {}

    Ref<Pending<bool>> NotifyRead(const Ref<MailMessage>& message) override { return Pending<bool>::Done(true); }
    Ref<Pending<bool>> NotifyDelete(const Ref<MailMessage>& message) override { return Pending<bool>::Done(true); }
    /// Always a `Client` error.
    Ref<Pending<Ref<MailClaimResponse>>> ClaimReward(const Ref<MailMessage>& message) override;
    Event<const MailMessages&>& Provided() override { return m_Provided; }

    /// Provides one message, valid for that many seconds from now. By the inbox's merge it is then the only one until
    /// the server's next poll, which removes it.
    void SendMail(const std::string& title, const std::string& content, int64_t activeDurationSecond);

private:
    Event<const MailMessages&> m_Provided;
};

} // namespace Harnvik::Mail
