/*
 * Turns 32-bit draws into seeds, ranges and random points, for separate generators and for one
 * shared one. Every draw advances the same four-word state, so results depend on the order of
 * calls and on how many draws each one uses. The functions in `Random` just forward to `Global()`.
 */
#include "engine/base/random.h"

#include <random>

namespace engine {
namespace {

/// One step of SplitMix64, which spreads neighbouring seeds far apart.
uint64_t Scramble(uint64_t& counter) {
    uint64_t bits = counter += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

} // namespace

RandomGenerator::RandomGenerator() : RandomGenerator(static_cast<int32_t>(std::random_device()())) {}

void RandomGenerator::InitState(int32_t seed) {
    // Through uint32_t, so that a negative seed isn't sign-extended: -1 starts the counter at
    // 4294967295.
    uint64_t counter = static_cast<uint32_t>(seed);
    for (uint32_t& word : m_State.Words) word = static_cast<uint32_t>(Scramble(counter) >> 32);
}

void RandomGenerator::SetState(const RandomState& state) {
    m_State = state;
    // Shifts, rotations and XORs never leave an all-zero state, so every draw would be 0.
    if (state == RandomState()) InitState(0);
}

float RandomGenerator::Range(float min, float max) {
    return std::lerp(min, max, Value());
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
    // Takes no draw, so the stream stays where it was.
    if (min == max) return min;
    const auto span = static_cast<uint64_t>(std::abs(int64_t{max} - min));
    // Scales the draw to 0..span-1: with span 10, a draw of 0x80000000 gives 5 and the highest
    // gives 9.
    const auto steps = static_cast<int64_t>(NextBits() * span >> 32);
    return static_cast<int32_t>(min < max ? min + steps : min - steps);
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        // Braces fix the order of the draws, x before y.
        const Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Corners are redrawn, as (0.8, 0.8) with 1.28, so the number of draws varies.
        if (SqrMagnitude(point) <= 1) return point;
    }
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (SqrMagnitude(point) <= 1) return point;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const Vector3 point = Normalized(InsideUnitSphere());
        // A zero vector has no direction, so another point is drawn.
        if (point != Vector3()) return point;
    }
}

namespace Random {

RandomGenerator& Global() {
    // Seeded from entropy at first use, until `InitState` or `SetState` replaces that state.
    static RandomGenerator generator;
    return generator;
}

void InitState(int32_t seed) {
    Global().InitState(seed);
}

RandomState State() {
    return Global().State();
}

void SetState(const RandomState& state) {
    Global().SetState(state);
}

float Value() {
    return Global().Value();
}

float Range(float min, float max) {
    return Global().Range(min, max);
}

int32_t Range(int32_t min, int32_t max) {
    return Global().Range(min, max);
}

Vector2 InsideUnitCircle() {
    return Global().InsideUnitCircle();
}

Vector3 InsideUnitSphere() {
    return Global().InsideUnitSphere();
}

Vector3 OnUnitSphere() {
    return Global().OnUnitSphere();
}

} // namespace Random
} // namespace engine
