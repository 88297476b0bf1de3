#pragma once

#include <string>

#include "analytics/model/analytics_message.h"
#include "engine/base/containers.h"
#include "engine/base/json.h"
#include "engine/base/object.h"

/// Time spent and rewards collected in the zones of one kind, in one room.
struct ZoneTypeAnalytics {
    std::string m_ZType;
    float m_ZTotalTime = 0;
    int32_t m_ZCollectCount = 0;
    int32_t m_ZCount = 0;
};

/// The zone statistics of the current room, by zone kind.
class ZoneWaveAnalytics : public virtual Object {
    QUOR_TYPE(ZoneWaveAnalytics);

public:
    const OrderedMap<std::string, ZoneTypeAnalytics>& Data() const { return m_AnalyticsData; }
    float MaxTimeInZone() const { return m_MaxTimeInZone; }
    /// The seconds spent in zones of every kind.
    float GetTotalWaveTime() const;
    void Clear();
    bool IsEmpty() const { return m_AnalyticsData.empty(); }
    /// {"Kind":{"ct": rewards collected, "du": whole milliseconds spent, "nz": zones placed}, ...}.
    engine::Json ToJsonFormat() const;
    /// A zone of the kind was placed.
    void AddZone(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone);
    /// The hero left a zone of the kind; a kind never added is a developer error.
    void ZoneExit(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone);

private:
    OrderedMap<std::string, ZoneTypeAnalytics> m_AnalyticsData;
    float m_MaxTimeInZone = 0;
    /// The same value again, under the name that the server reads.
    float MaxTimeInZone_ = 0;
};
