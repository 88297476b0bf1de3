#pragma once

namespace engine {

/// Asks for the memory at an object to be brought into the cache ahead of its use, as a walk over many objects that
/// lie apart does a few steps before it reaches each. It changes nothing but timing; null is fine.
inline void Prefetch(const void* object) {
#if defined(__GNUC__) || defined(__clang__)
    if (object) __builtin_prefetch(object);
#endif
}

} // namespace engine
