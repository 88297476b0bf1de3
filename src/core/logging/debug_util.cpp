#include "core/logging/debug_util.h"

#include <set>
#include <string>

#include "core/build_config.h"
#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace Core::DebugUtil {

bool detail::LogIfRelease(std::string_view message) {
    if (!BuildConfig::Current().IsRelease) return false;
    engine::Log::Error(message);
    return true;
}

void LogOnce(std::string_view text) {
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(text)) return;
    logged.emplace(text);
    engine::Log::Info(text);
}

bool LogRateLimit::Allow(int& held) {
    const double now = engine::Time::UnscaledElapsed();
    if (now < m_NextTime) {
        ++m_Held;
        return false;
    }
    m_NextTime = now + m_Seconds;
    held = std::exchange(m_Held, 0);
    return true;
}

void detail::ReportNullArgument(std::string_view name) {
    DevException(engine::ArgumentNullException(Str::Build("passed a null reference\nParameter name: ", name)));
}

void detail::ReportNullItem(const std::type_info& type) {
    if (BuildConfig::Current().IsRelease) return;
    throw engine::ArgumentNullException(
        Str::Build("CoreDebugUtil.NullCheck() Item of type ", engine::TypeTable::Of(type).Name(), " cannot be null"));
}

void detail::WriteLog(std::string_view line) {
    engine::Log::Info(line);
}

void detail::WriteLog(const Color& color, std::string_view line) {
    if (BuildConfig::Current().IsEditor) {
        WriteLog(ColorString(color, line));
    } else {
        WriteLog(line);
    }
}

void detail::WriteWarning(std::string_view line) {
    engine::Log::Warning(line);
}

void detail::WriteError(std::string_view line) {
    engine::Log::Error(line);
}

void DevException(std::string_view text) {
    if (!detail::LogIfRelease(text)) throw engine::InvalidOperationException(std::string(text));
}

std::string ColorString(const Color& color, std::string_view text) {
    return Str::Build("<color=#", color.ToHexRgba(), ">", text, "</color>");
}

std::string ExceptionToString(const std::exception& exception) {
    return Str::Build(engine::TypeTable::Of(typeid(exception)).Name(), ": ", exception.what());
}

std::string VectorToString(Vector3 vector) {
    return Format("({0:0.00}, {1:0.00}, {2:0.00})", vector.x, vector.y, vector.z);
}

std::string VectorToStringVerbose(Vector3 vector) {
    return Format("({0:G7}, {1:G7}, {2:G7})", vector.x, vector.y, vector.z);
}

std::string TruncatedFloatToString(float value, int decimalPlaces) {
    return engine::ToString(Util::TruncateDecimalPlaces(value, decimalPlaces), Concat("N", decimalPlaces));
}

std::string GetScenePath(const engine::SceneObject& object) {
    std::string path;
    for (auto ancestor = object.GetTransform()->Parent(); ancestor; ancestor = ancestor->Parent()) {
        path = Str::Build(".", ancestor->Name(), path);
    }
    return path;
}

} // namespace Core::DebugUtil
