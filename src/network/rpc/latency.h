#pragma once

#include <cstddef>

namespace RPC {

/// The round-trip times of the last transfers that succeeded, in milliseconds.
class Latency {
public:
    static void Add(double milliseconds);
    /// 0 before the first.
    static double Average();
    /// -1 before the first.
    static double LastRTT();

private:
    static constexpr size_t s_MaxElements = 2;
};

} // namespace RPC
