#include "engine/base/time_zone.h"

#include <date/tz.h>

#include "engine/base/exception.h"

namespace engine {
namespace {

namespace chrono = std::chrono;

const date::time_zone& ZoneOf(const void* zone) {
    if (!zone) throw InvalidOperationException("The time zone is not set");
    return *static_cast<const date::time_zone*>(zone);
}

chrono::sys_seconds ToSys(DateTime utc) {
    return chrono::sys_seconds(chrono::seconds(utc.ToUnixSeconds()));
}

} // namespace

bool TimeZone::TryFind(std::string_view id, TimeZone& zone) {
    zone = TimeZone();
    try {
        zone.m_Zone = date::locate_zone(id);
    } catch (const std::exception&) {
        return false;
    }
    zone.m_ID = std::string(id);
    return true;
}

TimeSpan TimeZone::UtcOffset(DateTime utc) const {
    return chrono::seconds(ZoneOf(m_Zone).get_info(ToSys(utc)).offset);
}

DateTime TimeZone::ToUtc(DateTime local) const {
    const TimeSpan fraction = TimeSpan::FromTicks(local.Ticks() % TimeSpan::TicksPerSecond);
    const date::local_seconds reading(chrono::seconds((local - fraction).ToUnixSeconds()));
    const chrono::sys_seconds moment = ZoneOf(m_Zone).to_sys(reading, date::choose::earliest);
    return DateTime::FromUnixSeconds(moment.time_since_epoch().count()) + fraction;
}

} // namespace engine
