/*
 * Reports each feature unlock as a "feature_unlocked" event, taking the feature's identifiers from
 * its row in the token table.
 */
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "liveops/features/feature_manager.h"

namespace {

/// How widely an unlocked feature is offered; the game offers every feature alike.
constexpr int32_t FeatureAvailabilityUnknown = -1;

void OnFeatureStatusUnlocked(const FeatureMessageData& unlocked) {
    const Ref<FeatureTokenData> row = FeatureTokenDB::GetOrDefault(unlocked.FeatureKey);
    // An unlock whose key yields no row is dropped without an event, because both reported
    // identifiers are read from that row.
    if (!row) return;
    AnalyticAttributes attributes{
        {"s__feature_unlocked", row->AnalyticsID()},
        {"s__feature_requirement", row->AnalyticsRequirment()},
        {"f__feature_availability", FeatureAvailabilityUnknown},
    };
    AnalyticsManager::Instance()->SendEvent("feature_unlocked", std::move(attributes));
}

} // namespace

void AnalyticsManager::SubscribeFeatureEvents() {
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::FeatureStatusUnlocked, &OnFeatureStatusUnlocked);
}
