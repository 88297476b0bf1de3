/*
 * Maps the mail commands' answers to their structures and builds the requests that fetch the inbox
 * and update notes or read, delete and claim one message. Each request fixes its command name and
 * fills its payload in the constructor, so it is complete once constructed.
 */
#include "liveops/mail/mail_commands.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(Harnvik::Mail::MessageServer) {
    // These keys begin in lower case, unlike the member names, so each is spelled out; the
    // enclosing record below is registered by its member names.
    QUOR_FIELD(MessageId).Key("messageId");
    QUOR_FIELD(SegmentedMessageId).Key("segmentedMessageId");
    QUOR_FIELD(ActiveDate).Key("activeDate");
    QUOR_FIELD(ExpirationDate).Key("expirationDate");
    QUOR_FIELD(Title).Key("title");
    QUOR_FIELD(Type).Key("type");
}

QUOR_REGISTER(Harnvik::Mail::MailMessageServer) {
    QUOR_FIELDS(Message, HasRead, HasClaimed, Deleted, Content, RewardId, Rewards);
}

QUOR_REGISTER(Harnvik::Mail::MailInboxResponse) {
    QUOR_FIELDS(messages);
}

// Adds no fields of its own; its content is that of its base, MailMessageServer.
QUOR_REGISTER(Harnvik::Mail::BuildNotesResponse) {}

QUOR_REGISTER(Harnvik::Mail::MailClaimMessageResponse) {}

QUOR_REGISTER(Harnvik::Mail::MailReadMessageResponse) {}

QUOR_REGISTER(Harnvik::Mail::MailDeleteMessageResponse) {}

namespace QuorRPC::Command {

MailInboxRequest::MailInboxRequest(std::string_view offset, int32_t limit, std::string_view lang)
    : Online("mail.getInbox", CommandType::Write) {
    AddToPayload("offset", offset);
    AddToPayload("limit", limit);
    AddToPayload("lang", lang);
}

MailReadMessageRequest::MailReadMessageRequest(std::string_view messageId)
    : Online("mail.ReadMessage", CommandType::Write) {
    // The payload key is "MessageId" with a capital, while the inbox answer uses "messageId"; the
    // two spellings are not interchangeable.
    AddToPayload("MessageId", messageId);
}

MailDeleteMessageRequest::MailDeleteMessageRequest(std::string_view messageId)
    : Online("mail.DeleteMessage", CommandType::Write) {
    AddToPayload("MessageId", messageId);
}

MailClaimMessageRequest::MailClaimMessageRequest(std::string_view messageId)
    : Online("mail.ClaimReward", CommandType::Write) {
    AddToPayload("MessageId", messageId);
}

BuildNotesRequest::BuildNotesRequest(std::string_view version, std::string_view lang)
    : Online("mail.getNote", CommandType::Write) {
    AddToPayload("version", version);
    AddToPayload("lang", lang);
}

} // namespace QuorRPC::Command
