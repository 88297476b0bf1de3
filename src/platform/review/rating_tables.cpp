/*
 * Registers the rating tables for reflection and decides whether a country is switched on.
 */
#include "platform/review/rating_tables.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(RatingRegionData) {
    QUOR_FIELDS(m_IsEnabled);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(RatingRegionDB) {
    // The device's region picks its row.
    type.Mark(EveryRowReachedAttribute{});
}

QUOR_REGISTER(RateMyAppCountryData) {
    QUOR_FIELDS(m_IsEnabled, m_RatingsRegions);
    QUOR_METHOD(ImportEnabled);
    QUOR_METHOD(ImportRegion1);
    QUOR_METHOD(ImportRegion2);
    QUOR_METHOD(ImportRegion3);
}

QUOR_REGISTER(RateMyAppCountryDB) {
    // The device's country picks its row.
    type.Mark(EveryRowReachedAttribute{});
}

bool RateMyAppCountryData::IsEnabled() const {
    Ref<RateMyAppCountryData> global;
    // Reads the global row's own switch rather than calling its IsEnabled, which would look up the
    // same row again and recurse without end while it is off.
    if (m_IsEnabled || (RateMyAppCountryDB::TryGet(RateMyAppCountryDB::kGlobalID, global) && global->m_IsEnabled))
        return true;
    // Empty and unknown region IDs count as off, and so does a country without regions.
    return std::ranges::any_of(m_RatingsRegions, [](const std::string& id) {
        Ref<RatingRegionData> region;
        return !id.empty() && RatingRegionDB::TryGet(id, region) && region->IsEnabled();
    });
}
