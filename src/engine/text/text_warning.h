#pragma once

#include <string>

namespace engine {

/// Logs a fault of a text or font, unless the same message was logged before: texts are laid out again and again.
void WarnAboutTextOnce(const std::string& message);

} // namespace engine
