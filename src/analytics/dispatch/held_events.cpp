/*
 * Converts held events to and from the JSON in which they are stored, an object with m_Name and
 * m_Args, so Write and Read must change together.
 */
#include "analytics/dispatch/held_events.h"

#include "engine/reflect/register.h"

using engine::Json;
using MasterHarnvik::Analytics::AnalyticsEventRecord;

namespace {

constexpr const char* TypeTag = "$type";

Json Write(const AnalyticsEventRecord& record) {
    Json args = AttributesToJson(record.Args);
    args.Members().emplace(args.Members().begin(), TypeTag, "AnalyticAttributes");
    return Json::Object({{"m_Name", record.Name}, {"m_Args", std::move(args)}});
}

AnalyticsEventRecord Read(const Json& json) {
    AnalyticsEventRecord record{.Name = json.At("m_Name").AsString()};
    for (const auto& [key, value] : json.At("m_Args").Members()) {
        // The type tag that Write puts first among the arguments is not an attribute; if kept, it
        // would go out with the event as one.
        if (key != TypeTag) record.Args[key] = AnalyticValue::FromJson(value);
    }
    return record;
}

} // namespace

QUOR_REGISTER(MasterHarnvik::Analytics::AnalyticsEventRecord) {
    type.JsonForm<Self>([](const Self& record) { return Write(record); }, [](const Json& json) { return Read(json); });
}

QUOR_REGISTER(MasterHarnvik::Analytics::AnalyticsEventSetRecord) {
    QUOR_FIELDS(m_CachedEvents);
}
