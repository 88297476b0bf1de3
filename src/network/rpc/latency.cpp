/*
 * Keeps a sliding window of the newest round-trip times in one static deque, which every caller
 * shares.
 */
#include "network/rpc/latency.h"

#include <deque>
#include <numeric>

namespace RPC {
namespace {

std::deque<double>& Times() {
    static std::deque<double> times;
    return times;
}

} // namespace

void Latency::Add(double milliseconds) {
    Times().push_back(milliseconds);
    // With a limit of 2, adding 100, 120 and 140 leaves 120 and 140, so the average is 130.
    if (Times().size() > s_MaxElements) Times().pop_front();
}

double Latency::Average() {
    const auto& times = Times();
    return times.empty() ? 0.0 : std::reduce(times.begin(), times.end()) / static_cast<double>(times.size());
}

double Latency::LastRTT() {
    return Times().empty() ? -1.0 : Times().back();
}

} // namespace RPC
