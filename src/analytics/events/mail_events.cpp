/*
 * Converts mail messages into analytics records, one kind for mail received and another for
 * actions on it, and sends them.
 */
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_event_records.h"
#include "analytics/model/analytics_message.h"

namespace {

void OnMailReceived(const AnalyticsMessage::MailActionMessage& message) {
    Analytics::Events::MessageReceivedEvent event(message);
    AnalyticsManager::Instance()->SendEvent(event);
}

void OnMailAction(const AnalyticsMessage::MailActionMessage& message) {
    Analytics::Events::MessageActionedEvent event(message);
    AnalyticsManager::Instance()->SendEvent(event);
}

} // namespace

void AnalyticsManager::SubscribeMailEvents() {
    // Both types carry the same payload, so only this pairing decides which record is built.
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::MailAction, &OnMailAction);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::MailReceived, &OnMailReceived);
}
