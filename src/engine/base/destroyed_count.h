#pragma once

#include <cstdint>

namespace engine {

/// How many objects have been destroyed so far in the process (defined with `Object`). While it stands, an object made
/// by `New` that was alive, and that a strong reference holds since, is alive: a walk over many weak references to such
/// objects may take that for an answer instead of reading each one's lifetime.
uint64_t DestroyedCount();

} // namespace engine
