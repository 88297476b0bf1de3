#pragma once

#include <string>

#include "engine/base/delegate.h"

namespace engine {

/// Hands a web, mail or store link to the desktop. Any other link is logged and dropped. False, after one warning, when
/// the link was dropped or no program of the desktop took it: the desktop's opener is given a moment to say so, and
/// its own output is silenced.
bool OpenUrl(const std::string& url);

/// Sends accepted links to `handler` in place of the desktop, for tests and headless runs. With `opens` false the links
/// count as not opened, as for a run that nobody watches. Empty undoes it.
void RedirectOpenedUrls(Delegate<void(const std::string&)> handler, bool opens = true);

} // namespace engine
