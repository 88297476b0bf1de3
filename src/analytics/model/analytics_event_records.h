#pragma once

#include <string>
#include <utility>

#include "analytics/model/analytic_event.h"
#include "analytics/model/analytics_message.h"

class IResourceAnalyticsSpecialContext;
class InventoryTransaction;
struct AnalyticsButtonPressMessage;

namespace Analytics::Events {

/// "button_clicked".
class ButtonPressedEvent : public Core::AnalyticEvent {
public:
    explicit ButtonPressedEvent(const AnalyticsButtonPressMessage& message);
};

/// One delta of one inventory transaction, as "resource_changed" reports it.
struct ResourceChangedEventArg {
    /// Shared by every event of the transaction.
    std::string TransactionID;
    std::pair<std::string, int32_t> TransactionDelta;
    /// May be empty.
    Ref<IResourceAnalyticsSpecialContext> SpecialContext;
    Ref<InventoryTransaction> Transaction;
};

/// "resource_changed" for one delta of a transaction. Only items whose row asks for analytics are reported.
class ResourceChangedEvent : public Core::AnalyticEvent {
public:
    explicit ResourceChangedEvent(std::string name) : AnalyticEvent(std::move(name)) {}

    /// The event is always made; it is to be sent only when this answers true.
    static bool TryCreate(const ResourceChangedEventArg& arg, std::unique_ptr<ResourceChangedEvent>& event);
    bool TrySetup(const ResourceChangedEventArg& arg);
};

/// The attributes that both events of a mail carry.
class MessageEvent : public Core::AnalyticEvent {
public:
    MessageEvent(const AnalyticsMessage::MailActionMessage& mailMessage, std::string name);
};

/// "message_actioned". Throws `NotImplementedException` for an action outside the five.
class MessageActionedEvent : public MessageEvent {
public:
    explicit MessageActionedEvent(const AnalyticsMessage::MailActionMessage& mailMessage);

    static std::string ConvertMailActionAsAnalyticsString(AnalyticsMessage::MailActionMessage::Action action);
};

/// "message_received".
class MessageReceivedEvent : public MessageEvent {
public:
    explicit MessageReceivedEvent(const AnalyticsMessage::MailActionMessage& mailMessage);
};

} // namespace Analytics::Events
