/*
 * Passes step ends to the start-up analytics while they run; the last step is ended before the
 * director hears of it.
 */
#include "app/states/boot_flow.h"

#include "analytics/telemetry/bootstrap_analytics.h"

void BootFlow::ReportStep(std::string_view step) {
    if (BootstrapAnalytics::Started()) BootstrapAnalytics::EndStep(step);
}

bool BootFlow::End() {
    if (!BootstrapAnalytics::Started()) return false;
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_FINISH_TRANSITION);
    BootflowAnalyticsDirector::Instance()->OnBootflowEnd();
    return true;
}
