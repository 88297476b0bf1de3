/*
 * Totals a room's zones by kind. AddZone opens or reuses the entry for a kind, ZoneExit adds the
 * finished visit to it, and the totals are then read as a sum or as JSON. A kind must be added
 * before it can be exited. Clear has to run between rooms, or the old figures carry on into the
 * next one.
 */
#include "analytics/model/zone_wave_analytics.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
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

engine::Json ZoneWaveAnalytics::ToJsonFormat() const {
    engine::Json zones = engine::Json::Object();
    for (const auto& [type, zone] : m_AnalyticsData) {
        zones.Set(type,
                  engine::Json::Object(
                      {{"ct", zone.m_ZCollectCount}, {"du", engine::ToInt(zone.m_ZTotalTime)}, {"nz", zone.m_ZCount}}));
    }
    return zones;
}

void ZoneWaveAnalytics::Clear() {
    m_AnalyticsData.clear();
    m_MaxTimeInZone = 0;
    MaxTimeInZone_ = 0;
}

void ZoneWaveAnalytics::AddZone(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone) {
    const std::string type = zone.ZoneType();
    // Indexing makes a zeroed entry for the first zone of a kind, so two zones of one kind end as
    // one entry with a count of 2.
    ZoneTypeAnalytics& entry = m_AnalyticsData[type];
    entry.m_ZType = type;
    ++entry.m_ZCount;
}

void ZoneWaveAnalytics::ZoneExit(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone) {
    const std::string type = zone.ZoneType();
    ZoneTypeAnalytics* entry = FindValue(m_AnalyticsData, type);
    if (!entry)
        return Core::DebugUtil::DevException("[ZoneWaveAnalytics] ZoneExit() recieved zone type " + type +
                                             " but type was never added first. This shouldn't happen.");
    entry->m_ZTotalTime += zone.TimeSinceEnter();
    entry->m_ZCollectCount += zone.RewardCollectCount;
    m_MaxTimeInZone = std::max(m_MaxTimeInZone, zone.TimeSinceEnter());
    // Both fields are registered, so they have to change together, here and in Clear.
    MaxTimeInZone_ = m_MaxTimeInZone;
}
