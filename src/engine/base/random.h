#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/base/math.h"

namespace engine {

/// Everything that decides a generator's next draws.
struct RandomState {
    std::array<uint32_t, 4> Words{};
    bool operator==(const RandomState&) const = default;
};

/// A seeded stream of numbers that is the same on every platform. Not for secrets.
class RandomGenerator {
public:
    /// Seeded from the system's entropy.
    RandomGenerator();
    explicit RandomGenerator(int32_t seed) { InitState(seed); }

    void InitState(int32_t seed);
    const RandomState& State() const { return m_State; }
    /// An all-zero state stands for seed 0.
    void SetState(const RandomState& state);

    /// Inline, as effects draw several numbers for each particle.
    uint32_t NextBits();
    /// 0 to 1, both included.
    float Value() { return static_cast<float>(NextBits() >> 8) / 0xFFFFFF; }
    /// Both ends included.
    float Range(float min, float max);
    /// `max` is excluded; `min` when the two are equal. With crossed ends it is still `max` that is excluded.
    int32_t Range(int32_t min, int32_t max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    RandomState m_State;
};

// xoshiro128**: its state is small enough to keep one for each stream, which the standard engines' is not.
inline uint32_t RandomGenerator::NextBits() {
    auto& [a, b, c, d] = m_State.Words;
    const uint32_t result = std::rotl(b * 5, 7) * 9;
    const uint32_t shifted = b << 9;
    c ^= a;
    d ^= b;
    b ^= c;
    a ^= d;
    c ^= shifted;
    d = std::rotl(d, 11);
    return result;
}

/// The generator that the whole game shares. It belongs to the main thread.
namespace Random {

RandomGenerator& Global();

void InitState(int32_t seed);
RandomState State();
void SetState(const RandomState& state);
float Value();
float Range(float min, float max);
int32_t Range(int32_t min, int32_t max);
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();

} // namespace Random
} // namespace engine
