/*
 * Gives callers one interface for tagged log lines and two ways to write them. BaseLogger formats
 * a line and writes it straight away; ConditionalLogger asks its predicate first and then hands
 * the line to a BaseLogger of its own. Code that holds an ILogger need not know which of them it
 * has.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/delegate.h"

namespace MasterHarnvik {

/// Somewhere to write lines that name what they are about.
class ILogger : public virtual Object {
public:
    virtual void Log(std::string_view context, std::string_view message) = 0;
    virtual void LogWarning(std::string_view context, std::string_view message) = 0;
    virtual void LogError(std::string_view context, std::string_view message) = 0;
};

/// Writes to the engine's log, behind a coloured "[tag][context] ".
class BaseLogger : public ILogger {
public:
    BaseLogger(std::string tag, const Color& color) : m_Tag(std::move(tag)), m_Color(color) {}

    void Log(std::string_view context, std::string_view message) override;
    void LogWarning(std::string_view context, std::string_view message) override;
    void LogError(std::string_view context, std::string_view message) override;

private:
    std::string Line(std::string_view context, std::string_view message) const;

    std::string m_Tag;
    Color m_Color;
};

/// A `BaseLogger` that writes only while a condition holds.
class ConditionalLogger : public ILogger {
public:
    ConditionalLogger(std::string tag, const Color& color, Delegate<bool()> predict)
        : m_Predict(std::move(predict)), m_Logger(std::move(tag), color) {}

    void Log(std::string_view context, std::string_view message) override {
        if (CanLog()) m_Logger.Log(context, message);
    }
    void LogWarning(std::string_view context, std::string_view message) override {
        if (CanLog()) m_Logger.LogWarning(context, message);
    }
    void LogError(std::string_view context, std::string_view message) override {
        if (CanLog()) m_Logger.LogError(context, message);
    }

private:
    // The predicate is asked at each call, so logging can be switched while the logger lives. An
    // empty delegate counts as no, which silences warnings and errors as well as plain lines.
    bool CanLog() const { return m_Predict && m_Predict(); }

    // Whatever it captures has to stay valid for as long as the logger is used.
    Delegate<bool()> m_Predict;
    BaseLogger m_Logger;
};

} // namespace MasterHarnvik
