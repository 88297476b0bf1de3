/*
 * Passes each message to the engine log at the level of the same name, after Tagged has put the
 * gray "[MenuManager]" and a space before it.
 */
#include "ui/menus/menu_log.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"

namespace MenuLog {
namespace {

std::string Tagged(std::string_view message) {
    return Concat(Core::DebugUtil::ColorString(Color::Gray, "[MenuManager]"), " ", message);
}

} // namespace

void Info(std::string_view message) {
    engine::Log::Info(Tagged(message));
}

void Warning(std::string_view message) {
    engine::Log::Warning(Tagged(message));
}

void Error(std::string_view message) {
    engine::Log::Error(Tagged(message));
}

} // namespace MenuLog
