#pragma once

#include "combat/stats/stat_data.h"

/// A stat row whose values grow with a level. So far it holds only the base stats of its pairs.
class ProgressionStatData : public StatData {
    QUOR_TYPE(ProgressionStatData);

    // TODO(meta/progression): the per-stat level formulas, modifier kinds and display types, and
    // ProgressionStatsInstance.
};
