#pragma once

#include "engine/base/event.h"

#include <string>

/// The links through which the application is opened.
namespace engine::DeepLinks {

/// The latest link, which before the first frame is the one that started the application. Empty if there was none.
const std::string& Url();
Event<const std::string&>& Activated();
/// For the host and for tests.
void Notify(const std::string& url);

} // namespace engine::DeepLinks
