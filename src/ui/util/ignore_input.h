#pragma once

#include "engine/base/math.h"

namespace GameUtil {

/// Whether the UI keeps touches from the world: all of them, or also those at this point.
bool IgnoreInput();
bool IgnoreInput(Vector2 screenPosition);

} // namespace GameUtil
