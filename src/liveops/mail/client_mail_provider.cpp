/*
 * Creates messages on the device and hands them to the account's inbox through the Provided event,
 * to which the inbox subscribes when OnCreate registers this provider.
 */
#include "liveops/mail/client_mail_provider.h"

#include "account/quor_account.h"
#include "core/services/director_marks.h"
#include "core/time/chrono.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "liveops/mail/account_mails.h"

QUOR_REGISTER(Harnvik::Mail::ClientMailProvider) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(PersistentDirector{});
}

namespace Harnvik::Mail {

void ClientMailProvider::OnCreate() {
    QuorAccount::Mails()->RegisterProvider(this);
}

Ref<Pending<Ref<MailClaimResponse>>> ClientMailProvider::ClaimReward(const Ref<MailMessage>& message) {
    // A new response for each call, because AccountMails::Claim writes into it even after an
    // error.
    auto response = New<MailClaimResponse>();
    response->ErrorType = RPC::ErrorType::Client;
    return Pending<Ref<MailClaimResponse>>::Done(response);
}

void ClientMailProvider::SendMail(const std::string& title, const std::string& content, int64_t activeDurationSecond) {
    // Read once, so the validity is exactly the given duration: sent at 1000 for 60 seconds, the
    // message expires at 1060.
    const int64_t now = Chrono::UtcNowTimestamp();
    const Ref<MailMessage> message =
        New<ClientMailMessage>(title, content, engine::Guid::NewGuid().ToString(), now, now + activeDurationSecond);
    if (m_Provided) m_Provided(MailMessages{message});
}

} // namespace Harnvik::Mail
