#pragma once

#include "engine/base/kept_cast.h"

namespace Core::Util {

using engine::KeptCast;

} // namespace Core::Util
