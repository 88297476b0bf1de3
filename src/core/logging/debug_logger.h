#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"

/// Somewhere to write lines at the three log levels.
class ILogger : public virtual Object {
public:
    virtual void Log(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
};

/// Writes to the engine's log with a name in front. The name brings its own separator, as in "[Login] ".
class DebugLogger : public ILogger {
public:
    explicit DebugLogger(std::string debugName) : m_DebugName(std::move(debugName)) {}

    void Log(std::string_view message) override;
    void LogWarning(std::string_view message) override;
    void LogError(std::string_view message) override;

private:
    std::string m_DebugName;
};
