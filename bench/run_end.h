#pragma once

namespace bench {

/// Has `release` run once this process's benchmarks have all run, before the library shuts down: for what a benchmark
/// keeps from one of its runs to the next, which must be let go while the engine is still whole.
void AtEnd(void (*release)());

} // namespace bench
