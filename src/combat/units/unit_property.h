#pragma once

#include "engine/reflect/enum.h"

/// What a unit is, as flags. A unit's properties are those of its row together with those it was given in play.
enum class UnitProperty {
    None = 0,
    Ground = 2,
    Flying = 4,
    Melee = 8,
    Ranged = 16,
    Mob = 32,
    Boss = 64,
    Focuser = 128,
    Disruptor = 256,
    Artillery = 65536,
    Loot = 131072,
    Static = 262144,
    Swimming = 524288,
    Burrowing = 1048576,
    Jumping = 2097152,
    Festive = 4194304,
    Promoted = 8388608,
};
QUOR_FLAG_OPERATORS(UnitProperty);

/// Any bit of `mask` is in `properties`; so an empty mask is never met.
constexpr bool HasAnyProperty(UnitProperty properties, UnitProperty mask) {
    return (properties & mask) != UnitProperty::None;
}
/// Every bit of `mask` is in `properties`; so an empty mask always is.
constexpr bool HasEveryProperty(UnitProperty properties, UnitProperty mask) {
    return (properties & mask) == mask;
}
