#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type.h"

/// A row of an `AnalyticsDataList`. Its registered fields are what is sent.
class AnalyticsData : public virtual Object {};

/// One owned talent.
class AnalyticsTalentsData : public AnalyticsData {
    QUOR_TYPE(AnalyticsTalentsData);

public:
    AnalyticsTalentsData() = default;
    AnalyticsTalentsData(std::string id, int32_t level) : m_ID(std::move(id)), m_Level(level) {}

private:
    std::string m_ID;
    int32_t m_Level = 0;
};

/// Rows that travel as one short JSON text.
class AnalyticsDataList {
public:
    void AddToDataList(Ref<AnalyticsData> row) { m_JsonDataList.push_back(std::move(row)); }
    /// `{"data":[...]}`, or a marker when that is longer than 512 characters.
    std::string SerializeDataListToString() const;

private:
    std::vector<Ref<AnalyticsData>> m_JsonDataList;
};
