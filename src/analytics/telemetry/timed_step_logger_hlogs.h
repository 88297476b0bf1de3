#pragma once

#include "core/logging/timed_step_logger.h"

/// A step logger that writes only while the remote log is on.
class TimedStepLoggerHLogs {
public:
    static bool IsEnabled();

    void OnStart(std::string_view primaryTerm, Core::Str::Text secondaryTerm, std::optional<Color> color,
                 std::string_view step) {
        if (IsEnabled()) m_Logger.OnStart(primaryTerm, secondaryTerm, color, step);
    }
    void OnComplete(Core::Str::Text message = {}) {
        if (IsEnabled()) m_Logger.OnComplete(message);
    }
    void Log(std::string_view step, Core::Str::Text message = {}) {
        if (IsEnabled()) m_Logger.Log(step, message);
    }
    void LogError(std::string_view step, Core::Str::Text message = {}) {
        if (IsEnabled()) m_Logger.LogError(step, message);
    }

private:
    Core::TimedStepLogger m_Logger;
};
