#pragma once

#include <optional>
#include <string>

#include "items/item_commands.h"

namespace Harnvik::Mail {

/// The header of one server message. Dates are decimal texts of seconds since 1970.
struct MessageServer {
    std::string MessageId;
    /// Read and not used.
    std::string SegmentedMessageId;
    std::string ActiveDate;
    std::string ExpirationDate;
    std::string Title;
    std::string Type;
};

/// One message of the server's inbox.
struct MailMessageServer {
    MessageServer Message;
    bool HasRead = false;
    bool HasClaimed = false;
    bool Deleted = false;
    std::string Content;
    std::string RewardId;
    std::optional<Inventory> Rewards;
};

/// Its keys are not read; its order is the order in which new messages enter the inbox.
struct MailInboxResponse : virtual Object {
    OrderedMap<std::string, MailMessageServer> messages;
};

/// The update notes, in the form of a message.
struct BuildNotesResponse : virtual Object, MailMessageServer {};

struct MailClaimMessageResponse : UseItemDispenserResponse {};

struct MailReadMessageResponse : virtual Object {};

struct MailDeleteMessageResponse : virtual Object {};

} // namespace Harnvik::Mail

namespace QuorRPC::Command {

/// Answered by `MailInboxResponse`.
class MailInboxRequest : public Online {
public:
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
