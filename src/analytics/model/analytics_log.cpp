/*
 * Writes a coloured tag and text to the engine log, testing the option before any string is built.
 */
#include "analytics/model/analytics_log.h"

#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"

void WriteAnalyticsLog(engine::LogLevel level, std::string_view tag, std::string_view text, const Color& color) {
    if (QuorDebugOptions::LogsAnalytics.IsSet())
        engine::Log::Write(level, Concat(Core::DebugUtil::ColorString(color, tag), text));
}
