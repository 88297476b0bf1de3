/*
 * Declares the mailbox commands and their replies. The replies live in Harnvik::Mail and the
 * requests in QuorRPC::Command, so code that sends a request and reads its reply names both
 * namespaces.
 */
#pragma once

#include "network/commands/item_commands.h"

namespace Harnvik::Mail {

struct MailInboxResponse : virtual Object {
    // TODO(liveops/tasks): give messages its record type, and derive BuildNotesResponse from that record.
    engine::Json messages;
};

// The inherited rewards are all it holds; the claimed message itself is not repeated.
struct MailClaimMessageResponse : UseItemDispenserResponse {};

// Has no fields, so a caller learns nothing from its content.
struct MailReadMessageResponse : virtual Object {};

struct MailDeleteMessageResponse : virtual Object {};

} // namespace Harnvik::Mail

namespace QuorRPC::Command {

/// Answered by `MailInboxResponse`.
class MailInboxRequest : public Online {
public:
    // The offset travels as text while the limit is a number, so the two are not interchangeable
    // in arithmetic.
    MailInboxRequest(std::string_view offset, int32_t limit, std::string_view lang);
};

class MailReadMessageRequest : public Online {
public:
    explicit MailReadMessageRequest(std::string_view messageId);
};

class MailDeleteMessageRequest : public Online {
public:
    explicit MailDeleteMessageRequest(std::string_view messageId);
};

/// Answered by `MailClaimMessageResponse`.
class MailClaimMessageRequest : public Online {
public:
    explicit MailClaimMessageRequest(std::string_view messageId);
};

class BuildNotesRequest : public Online {
public:
    BuildNotesRequest(std::string_view version, std::string_view lang);
};

} // namespace QuorRPC::Command
