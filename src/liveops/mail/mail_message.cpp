/*
 * Defines what is stored for a message, how a server record becomes one, when it expires and which
 * provider answers for it. The two concrete types differ only in how they are built and in
 * GetProvider.
 */
#include "liveops/mail/mail_message.h"

#include <algorithm>

#include "core/services/director.h"
#include "core/time/chrono.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "liveops/mail/client_mail_provider.h"
#include "liveops/mail/mail_commands.h"
#include "liveops/mail/server_mail_provider.h"

QUOR_REGISTER(Harnvik::Mail::MailMessage) {
    QUOR_FIELDS(MessageId, HasRead, HasClaimed, Deleted, ExpirationTimeStamp, RewardId, Title, Content, ActiveTimeStamp,
                Rewards, Type);
}

// Neither concrete type has fields of its own; their state is all in the base.
QUOR_REGISTER(Harnvik::Mail::ServerMailMessage) {}

QUOR_REGISTER(Harnvik::Mail::ClientMailMessage) {}

namespace Harnvik::Mail {

namespace {

// The result of the parse is ignored, so unreadable text leaves 0. As an expiration date, 0 makes
// the message expired from the start.
int64_t SecondsOf(const std::string& text) {
    int64_t seconds = 0;
    engine::TryParse(text, seconds);
    return seconds;
}

} // namespace

int64_t MailMessage::GetSecondsToExpire() const {
    // With expiration 100, the clock at 99 gives 1 and the message is still valid; at 100 or 130
    // it gives 0 and IsExpired is true.
    return std::max<int64_t>(ExpirationTimeStamp - Chrono::UtcNowTimestamp(), 0);
}

ServerMailMessage::ServerMailMessage(const MailMessageServer& record) {
    MessageId = record.Message.MessageId;
    ExpirationTimeStamp = SecondsOf(record.Message.ExpirationDate);
    ActiveTimeStamp = SecondsOf(record.Message.ActiveDate);
    Title = record.Message.Title;
    Type = record.Message.Type;
    HasRead = record.HasRead;
    HasClaimed = record.HasClaimed;
    Deleted = record.Deleted;
    RewardId = record.RewardId;
    Rewards = record.Rewards;
    Content = record.Content;
}

Ref<IMailProvider> ServerMailMessage::GetProvider() const {
    // Looked up on each call, not kept in the message, so one loaded from disk needs no relinking.
    return Director::Get<ServerMailProvider>();
}

ClientMailMessage::ClientMailMessage(std::string title, std::string content, std::string id, int64_t active,
                                     int64_t expiration) {
    Title = std::move(title);
    Content = std::move(content);
    MessageId = std::move(id);
    ActiveTimeStamp = active;
    ExpirationTimeStamp = expiration;
}

Ref<IMailProvider> ClientMailMessage::GetProvider() const {
    return Director::Get<ClientMailProvider>();
}

} // namespace Harnvik::Mail
