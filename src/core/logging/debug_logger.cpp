#include "core/logging/debug_logger.h"

#include "core/logging/debug_util.h"

void DebugLogger::Log(std::string_view message) {
    Core::DebugUtil::Log(m_DebugName, message);
}

void DebugLogger::LogWarning(std::string_view message) {
    Core::DebugUtil::Warning(m_DebugName, message);
}

void DebugLogger::LogError(std::string_view message) {
    Core::DebugUtil::Error(m_DebugName, message);
}
