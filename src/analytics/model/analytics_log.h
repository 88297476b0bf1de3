#pragma once

#include <string_view>

#include "core/util/color_const.h"
#include "engine/base/log.h"

/// Writes a line behind a coloured tag, but only while the option `LogsAnalytics` is on.
void WriteAnalyticsLog(engine::LogLevel level, std::string_view tag, std::string_view text,
                       const Color& color = ColorConst::BlueGreen);
