#pragma once

#include <string>

#include "engine/base/delegate.h"

namespace engine {

/// Hands a web, mail or store link to the desktop and returns at once. Any other link is logged and dropped. False,
/// after one warning, when the link was dropped or no program could be started to take it.
bool OpenUrl(const std::string& url);

/// Sends accepted links to `handler` in place of the desktop, for tests and headless runs. Empty undoes it.
void RedirectOpenedUrls(Delegate<void(const std::string&)> handler);

} // namespace engine
