/*
 * Remembers logged messages in a static set; a repeat, or anything new after 1000 distinct
 * messages, stays silent.
 */
#include "engine/text/text_warning.h"

#include <unordered_set>

#include "engine/base/log.h"

namespace engine {

void WarnAboutTextOnce(const std::string& message) {
    constexpr size_t MostWarnings = 1000;
    static std::unordered_set<std::string> logged;
    if (logged.size() < MostWarnings && logged.insert(message).second) Log::Warning("[Text] " + message);
}

} // namespace engine
