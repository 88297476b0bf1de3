#pragma once

#include <string>
#include <string_view>

#include "engine/base/date_time.h"

namespace engine {

/// A zone of the system's time-zone database, found by its IANA ID ("Europe/London"), with its daylight-saving rules.
/// A value: copies are cheap and share the database's zone, which lives as long as the program.
class TimeZone {
public:
    /// False, with the zone left unset, when the database has no such ID.
    static bool TryFind(std::string_view id, TimeZone& zone);

    bool IsSet() const { return m_Zone != nullptr; }
    const std::string& ID() const { return m_ID; }
    /// What the zone's clocks are ahead of UTC at that UTC moment.
    TimeSpan UtcOffset(DateTime utc) const;
    /// The UTC moment of a local reading of the zone's clocks. A reading that the clocks skip (spring forward) is the
    /// moment of the change; one that they show twice (fall back) is the earlier of its two moments.
    DateTime ToUtc(DateTime local) const;
    DateTime FromUtc(DateTime utc) const { return utc + UtcOffset(utc); }

private:
    const void* m_Zone = nullptr;
    std::string m_ID;
};

} // namespace engine
