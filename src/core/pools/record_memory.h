#pragma once

#include <memory_resource>

/// Memory for small records that the battle makes and drops all the time (act params, moves): a freed block waits in
/// a pool of its size for the next record rather than going back to the heap. Main thread only.
std::pmr::memory_resource& RecordMemory();
