/*
 * Puts the tag and context in front of a message and passes it to the engine's log at the matching
 * level.
 */
#include "analytics/tagged_logger.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"

namespace MasterHarnvik {

void BaseLogger::Log(std::string_view context, std::string_view message) {
    engine::Log::Info(Line(context, message));
}

void BaseLogger::LogWarning(std::string_view context, std::string_view message) {
    engine::Log::Warning(Line(context, message));
}

void BaseLogger::LogError(std::string_view context, std::string_view message) {
    engine::Log::Error(Line(context, message));
}

std::string BaseLogger::Line(std::string_view context, std::string_view message) const {
    // Only the prefix is coloured: tag "Ads" and context "Load" give "[Ads][Load] " in colour,
    // then the message as it came.
    return Concat(Core::DebugUtil::ColorString(m_Color, Concat("[", m_Tag, "][", context, "] ")), message);
}

} // namespace MasterHarnvik
