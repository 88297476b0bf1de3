#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/logging/str.h"
#include "engine/base/color.h"
#include "engine/base/log.h"

namespace Core {

/// Logs each named step of a process with its real time, and at the end a summary of all steps.
class TimedStepLoggerBase {
public:
    /// Begins a new process, and logs its first step.
    void OnStart(std::string_view primary, Str::Text secondary, std::optional<Color> color, std::string_view step);
    void OnComplete(Str::Text message = {});
    void Log(std::string_view step, Str::Text message = {});
    /// The step and its time are left out of the summary.
    void LogError(std::string_view step, Str::Text message = {});

protected:
    TimedStepLoggerBase() = default;

private:
    /// Gives the seconds since the previous step.
    float WriteStep(engine::LogLevel level, std::string_view step, Str::Text message);

    float m_LoadStartTime = 0;
    float m_LastLogTime = 0;
    std::string m_ProcessName;
    std::vector<std::pair<std::string, float>> m_StepDeltaTimes;
};

/// The step logger of the game.
class TimedStepLogger : public TimedStepLoggerBase {};

/// The step logger of authoring tools.
class TimedStepLoggerEditor : public TimedStepLoggerBase {};

} // namespace Core
