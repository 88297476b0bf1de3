#include "core/logging/timed_step_logger.h"

#include "core/logging/debug_util.h"
#include "engine/scene/time.h"

namespace Core {

namespace {

std::string Seconds(float seconds) {
    return Format("{0:0.0}s", seconds);
}

} // namespace

void TimedStepLoggerBase::OnStart(std::string_view primary, Str::Text secondary, std::optional<Color> color,
                                  std::string_view step) {
    m_ProcessName = secondary ? Str::Build("[", primary, "][", *secondary, "] ") : Str::Build("[", primary, "] ");
    if (color) m_ProcessName = DebugUtil::ColorString(*color, m_ProcessName);
    m_StepDeltaTimes.clear();
    m_LoadStartTime = m_LastLogTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    Log(step);
}

void TimedStepLoggerBase::OnComplete(Str::Text message) {
    Log("Completed", message);
    float total = 0;
    for (const auto& [step, delta] : m_StepDeltaTimes) {
        Str::AddNewLine(step, "\t", Seconds(delta));
        total += delta;
    }
    Str::AddLine();
    DebugUtil::Log(m_ProcessName, " Timed Results\nTotal Duration: ", Seconds(total), "\n", Str::Finish());
}

void TimedStepLoggerBase::Log(std::string_view step, Str::Text message) {
    m_StepDeltaTimes.emplace_back(step, WriteStep(engine::LogLevel::Info, step, message));
}

void TimedStepLoggerBase::LogError(std::string_view step, Str::Text message) {
    WriteStep(engine::LogLevel::Error, step, message);
}

float TimedStepLoggerBase::WriteStep(engine::LogLevel level, std::string_view step, Str::Text message) {
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    const float delta = now - std::exchange(m_LastLogTime, now);
    engine::Log::Write(level, Concat(m_ProcessName, step, message ? "\n" : "", message,
                                     "\ntime: ", Seconds(now - m_LoadStartTime), " delta: ", Seconds(delta)));
    return delta;
}

} // namespace Core
