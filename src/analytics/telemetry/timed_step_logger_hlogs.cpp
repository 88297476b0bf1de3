#include "analytics/telemetry/timed_step_logger_hlogs.h"

#include "analytics/telemetry/hlogs.h"

bool TimedStepLoggerHLogs::IsEnabled() {
    return Harnvik::HLogs::IsEnabled();
}
