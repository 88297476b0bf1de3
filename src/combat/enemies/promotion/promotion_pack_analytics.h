#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"

class AffixData;
class UnitPack;
struct UnitSpawnArg;

namespace UnitPromotion {

/// One promoted pack, as the run's analytics report it.
struct PromotionPackAnalytics {
    PromotionPackAnalytics() = default;
    PromotionPackAnalytics(const UnitPack& pack, const std::vector<Ref<AffixData>>& affixes, const UnitSpawnArg& arg);

    std::string MobTypeID;
    /// "{A, B}"; "{}" without affixes.
    std::string Affixes;
    int32_t Wave = 0;
    int32_t Size = 0;
    int32_t Room = 0;
};

} // namespace UnitPromotion
