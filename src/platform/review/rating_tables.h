#pragma once

#include "data/tables/data_table.h"

/// A group of countries whose players are asked for a review together.
class RatingRegionData : public DataBin {
    QUOR_TYPE(RatingRegionData);

public:
    bool IsEnabled() const { return m_IsEnabled; }

private:
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    bool m_IsEnabled = false;
};

class RatingRegionDB : public DataBaseBin<RatingRegionDB, RatingRegionData> {};

/// Whether the players of one country are asked for a review.
class RateMyAppCountryData : public DataBin {
    QUOR_TYPE(RateMyAppCountryData);

public:
    /// By the global row, by its own switch, or by any of its regions.
    bool IsEnabled() const;

private:
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }
    void ImportRegion1(const std::string& region) { m_RatingsRegions.push_back(region); }
    void ImportRegion2(const std::string& region) { m_RatingsRegions.push_back(region); }
    void ImportRegion3(const std::string& region) { m_RatingsRegions.push_back(region); }

    bool m_IsEnabled = false;
    std::vector<std::string> m_RatingsRegions;
};

/// Countries by their code, and one row for all of them.
class RateMyAppCountryDB : public DataBaseBin<RateMyAppCountryDB, RateMyAppCountryData> {
public:
    static constexpr const char* kGlobalID = "AllCountries";
};
