#pragma once

#include <concepts>
#include <typeinfo>

#include "core/logging/str.h"
#include "engine/base/color.h"
#include "engine/base/format.h"
#include "engine/base/math.h"

namespace engine {
class SceneObject;
}

/// Developer errors and log lines. A developer error throws in a development build; a release build logs it and
/// returns, so every call is followed by the caller's fallback.
namespace Core::DebugUtil {

namespace detail {
/// Logs the message and gives true in a release build.
bool LogIfRelease(std::string_view message);
void ReportNullArgument(std::string_view name);
void ReportNullItem(const std::type_info& type);
void WriteLog(std::string_view line);
void WriteLog(const Color& color, std::string_view line);
void WriteWarning(std::string_view line);
void WriteError(std::string_view line);
} // namespace detail

/// The text is used as it stands, braces included. Throws `InvalidOperationException`.
void DevException(std::string_view text);

template <class... Args>
void DevExceptionFormat(std::string_view format, const Args&... args) {
    DevException(Format(format, args...));
}

template <class First, class... Rest>
void DevException(std::string_view format, const First& first, const Rest&... rest) {
    DevExceptionFormat(format, first, rest...);
}

template <std::derived_from<std::exception> T>
void DevException(const T& exception) {
    if (!detail::LogIfRelease(exception.what())) throw exception;
}

/// Gives `value` where the error returns.
template <class T, class... Args>
T DevExceptionReturnObject(T value, std::string_view format, const Args&... args) {
    DevExceptionFormat(format, args...);
    return value;
}

template <class T>
void ArgumentNullCheck(const T& value, std::string_view name) {
    if (!value) detail::ReportNullArgument(name);
}

/// Gives back a `Ref` or pointer. A missing one throws in a development build and passes silently in a release one.
template <class T>
T NullCheck(T item) {
    if (!item) detail::ReportNullItem(typeid(decltype(*item)));
    return item;
}

template <Str::Joinable... T>
void Log(const T&... pieces) {
    detail::WriteLog(Str::Build(pieces...));
}
/// The colour shows only in the authoring tool.
template <Str::Joinable... T>
void Log(const Color& color, const T&... pieces) {
    detail::WriteLog(color, Str::Build(pieces...));
}
template <Str::Joinable... T>
void Warning(const T&... pieces) {
    detail::WriteWarning(Str::Build(pieces...));
}
template <Str::Joinable... T>
void Error(const T&... pieces) {
    detail::WriteError(Str::Build(pieces...));
}

/// Logs the text the first time that it is given in this process; for a fallback that should say once that it runs.
void LogOnce(std::string_view text);

/// Lets a line through at most once in each `seconds` of unscaled game time and counts those it holds back, so that a
/// line that a crowded fight would write every frame does not fill the log. Each call site keeps its own, as a static.
class LogRateLimit {
public:
    explicit LogRateLimit(double seconds) : m_Seconds(seconds) {}
    /// True when a line may be written now; `held` is then how many were held back since the last one.
    bool Allow(int& held);

private:
    double m_Seconds;
    double m_NextTime = -1;
    int m_Held = 0;
};

/// The text inside a rich-text colour tag.
std::string ColorString(const Color& color, std::string_view text);
/// "ClassName: message".
std::string ExceptionToString(const std::exception& exception);
std::string VectorToString(Vector3 vector);
std::string VectorToStringVerbose(Vector3 vector);
/// Cut towards minus infinity, with grouped digits.
std::string TruncatedFloatToString(float value, int decimalPlaces);
/// The names of the object's ancestors, such as ".Root.Parent".
std::string GetScenePath(const engine::SceneObject& object);

} // namespace Core::DebugUtil
