#pragma once

#include <vector>

#include "analytics/model/analytic_value.h"
#include "engine/reflect/type.h"

namespace MasterHarnvik::Analytics {

/// One event that waits for the player's consent.
struct AnalyticsEventRecord {
    std::string Name;
    AnalyticAttributes Args;
};

/// The stored list of held events, oldest first.
class AnalyticsEventSetRecord : public virtual Object {
    QUOR_TYPE(AnalyticsEventSetRecord);

public:
    int EventsCount() const { return CountOf(m_CachedEvents); }
    const std::vector<AnalyticsEventRecord>& GetEvents() const { return m_CachedEvents; }
    void CacheEvent(AnalyticsEventRecord record) { m_CachedEvents.push_back(std::move(record)); }
    void ClearEvents() { m_CachedEvents.clear(); }

private:
    std::vector<AnalyticsEventRecord> m_CachedEvents;
};

} // namespace MasterHarnvik::Analytics
