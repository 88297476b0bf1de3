#pragma once

namespace engine {

/// Major, minor and patch.
inline constexpr const char* ApplicationVersion = "1.0.0";

} // namespace engine
