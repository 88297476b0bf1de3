#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/host/scenario_command.h"

namespace engine {

/// A script that drives the running program, one command a line. It fails on a time-out, and on any error that is
/// logged while it exists and that it has not declared.
class Scenario {
public:
    static constexpr float DefaultTimeout = 60.0f;

    /// Throws `FormatException`, naming the line, for an unknown command or a bad argument.
    Scenario(std::string name, std::string_view text);
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    ~Scenario();

    /// Runs commands until one has to wait for a frame.
    void Step();
    bool IsOver() const { return m_Failure || m_Next == m_Lines.size(); }
    /// Why it failed, if it did. Call it last: stopping short, or missing an expected error, is a failure too.
    std::optional<std::string> Verdict();

    /// Unscaled seconds since the current command began.
    double Elapsed() const;
    /// The time allowed to each later command.
    void SetTimeout(float seconds) { m_Timeout = seconds; }
    /// Keeps the current command from timing out for that much longer.
    void AllowTime(float seconds) { m_ExtraTime = seconds; }
    /// Lets the current command's frames be that long while nothing is in flight; 0 for the usual length.
    void SetFrameSeconds(float seconds) { m_FrameSeconds = seconds; }
    float FrameSeconds() const { return m_FrameSeconds; }
    /// From now on, errors that contain the text are no failure. One that is `required` must happen.
    void DeclareError(std::string text, bool required);

private:
    struct Line {
        int Number;
        std::string Text;
        Ref<ScenarioCommand> Command;
    };
    struct DeclaredError {
        std::string Text;
        bool IsMissing;
    };

    bool StepLine(const Line& line);
    void OnLog(LogLevel level, std::string_view message);
    void CheckErrors();
    void Fail(std::string_view reason);

    std::string m_Name;
    std::vector<Line> m_Lines;
    size_t m_Next = 0;
    std::optional<double> m_LineStart;
    float m_Timeout = DefaultTimeout;
    float m_ExtraTime = 0.0f;
    float m_FrameSeconds = 0.0f;
    std::optional<std::string> m_Failure;
    std::vector<DeclaredError> m_Declared;

    Log::ListenerId m_Listener = 0;
    /// Errors may be logged on any thread.
    std::mutex m_ErrorsMutex;
    std::vector<std::string> m_NewErrors;
};

} // namespace engine
