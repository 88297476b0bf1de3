#include "analytics/model/zone_wave_analytics.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ZoneTypeAnalytics) {
    QUOR_FIELDS(m_ZType, m_ZTotalTime, m_ZCollectCount, m_ZCount);
}

QUOR_REGISTER(ZoneWaveAnalytics) {
    QUOR_FIELDS(m_AnalyticsData, m_MaxTimeInZone);
    QUOR_FIELD(MaxTimeInZone_).Key("MaxTimeInZone");
}

float ZoneWaveAnalytics::GetTotalWaveTime() const {
    float total = 0;
    for (const auto& [type, zone] : m_AnalyticsData) total += zone.m_ZTotalTime;
    return total;
}

void ZoneWaveAnalytics::Clear() {
    m_AnalyticsData.clear();
    m_MaxTimeInZone = 0;
    MaxTimeInZone_ = 0;
}
