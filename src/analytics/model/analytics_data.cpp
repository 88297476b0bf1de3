/*
 * Serializes a list of registered rows into one JSON text with short field keys and without type
 * tags.
 */
#include "analytics/model/analytics_data.h"

#include "analytics/model/analytic_property.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

QUOR_REGISTER(AnalyticsTalentsData) {
    QUOR_FIELD(m_ID).Key("id");
    QUOR_FIELD(m_Level).Key("le");
}

std::string AnalyticsDataList::SerializeDataListToString() const {
    const engine::Json rows = engine::ToJson(m_JsonDataList, {.Tags = engine::TypeTags::None});
    const std::string text = engine::Json::Object({{"data", rows}}).Dump();
    // The limit covers the wrapper too, and an overlong text loses all of its rows together.
    return Analytics::Core::IsLongerThan(text, 512) ? "{'data':[{'exceeded_512_chars':'TRUE'}]}" : text;
}
