/*
 * Starts analytics for a test and reads the sent events back from the telemetry file, which holds
 * one JSON object per line.
 */
#include "support/analytics.h"

#include "analytics/dispatch/analytics_director.h"
#include "analytics/events/analytics_manager.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/device/telemetry.h"

namespace test {

void StartAnalytics() {
    AnalyticsManager::Instance()->Initialize();
    MasterHarnvik::Analytics::AnalyticsDirector::Instance()->SetAgeGatePassed({.Passed = true, .UserConsent = true});
}

std::vector<engine::Json> SentEvents(std::string_view name) {
    std::vector<engine::Json> events;
    const auto file = engine::Telemetry::EventsFile();
    // Without a file the result is an empty list, not an error.
    if (!exists(file)) return events;
    for (const std::string& line : engine::Split(engine::ReadTextFile(file), '\n', engine::SplitOptions::RemoveEmpty)) {
        const engine::Json event = engine::Json::Parse(line);
        // Only the parameters are kept, so a caller that asks for all events cannot tell their
        // names apart.
        if (name.empty() || event.At("name") == name) events.push_back(event.At("parameters"));
    }
    return events;
}

} // namespace test
