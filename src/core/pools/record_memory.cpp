/*
 * Hands out one function-local pool, built on the first call.
 */
#include "core/pools/record_memory.h"

std::pmr::memory_resource& RecordMemory() {
    static std::pmr::unsynchronized_pool_resource memory;
    return memory;
}
