/*
 * Keeps one 32-bit mask per layer, in which a set bit means that the two layers collide; each
 * change writes both layers' masks, so the answer is the same whichever layer is asked.
 */
#include "engine/physics/physics_settings.h"

#include <array>

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

constinit std::array<uint32_t, 32> s_CollisionMasks = [] {
    std::array<uint32_t, 32> masks{};
    masks.fill(~0u);
    return masks;
}();

void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw OutOfRangeException(fmt::format("There is no layer {}", layer));
}

} // namespace

void PhysicsSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both are checked before either mask is written, so a throw leaves the table as it was.
    CheckLayer(layer1);
    CheckLayer(layer2);
    // Ignoring 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5.
    const auto set = [ignore](uint32_t& mask, int bit) { mask = ignore ? mask & ~(1u << bit) : mask | (1u << bit); };
    set(s_CollisionMasks[layer1], layer2);
    set(s_CollisionMasks[layer2], layer1);
}

bool PhysicsSettings::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    return (s_CollisionMasks[layer1] >> layer2 & 1u) == 0;
}

int32_t PhysicsSettings::GetLayerCollisionMask(int layer) {
    CheckLayer(layer);
    return static_cast<int32_t>(s_CollisionMasks[layer]);
}

} // namespace engine

QUOR_ENUM(engine::QueryTriggers, UseGlobal, Ignore, Collide);
