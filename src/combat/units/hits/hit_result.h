#pragma once

#include <string>

/// One outcome of a hit. A hit's results are a bit set: result r is the bit 1 << r.
enum class HitResult {
    None,
    Hit,
    Scratch,
    Immune,
    Absorbed,
    DeathBlow,
    Blocked,
    BlockBreak,
    Knockback,
    Crit,
    Fall,
    Dodged,
};

constexpr int HitResultBit(HitResult result) {
    return 1 << static_cast<int>(result);
}

/// The order in which a hit's effects run; lower runs earlier.
struct HitEffectPriority {
    static constexpr int Ricochet = -10000;
    static constexpr int Pierce = -10000;
    static constexpr int Default = 0;
    static constexpr int Fury = 2500;
    static constexpr int Damage = 5000;
    static constexpr int Nova = 10000;
    static constexpr int HitSelf = 10000;
};
