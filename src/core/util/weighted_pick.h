#pragma once

#include <span>

/// The cumulative pick that the game's weighted choices share.
namespace WeightedPick {

/// The first index at which the running total of the weights reaches the draw (total ≥ draw), so a draw of 0 takes
/// the first entry; -1 when none does. `total` is the running total where the walk stopped.
inline int ByRunningTotal(std::span<const float> weights, float draw, float& total) {
    total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (total >= draw) return static_cast<int>(i);
    }
    return -1;
}

} // namespace WeightedPick
