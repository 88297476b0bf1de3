#pragma once

#include "engine/device/java_bridge.h"

// The desktop's stand-in for the few framework objects that the game reaches through the Java bridge.

namespace engine {

std::map<std::string, JavaClassDefinition> AndroidFrameworkClasses();

/// Offers its application context, and its window manager with a display that measures the host's screen.
JavaObject MakeAndroidActivity();

} // namespace engine
