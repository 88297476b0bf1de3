#pragma once

#include <cstdint>

namespace engine {

/// How a query treats trigger volumes.
enum class QueryTriggers {
    /// As `PhysicsSettings::QueriesHitTriggers` says.
    UseGlobal,
    Ignore,
    Collide,
};

/// The physics settings of the whole game: which of the 32 layers collide with which, and whether queries see
/// trigger volumes. They are read at each query and each frame, so a change takes effect at once.
class PhysicsSettings {
public:
    /// Every layer but "Ignore Raycast" (2), the mask that a query takes when it is given none.
    static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);
    static constexpr int32_t AllLayers = -1;

    /// Layers outside 0 to 31 throw. At first every layer collides with every other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The layers that collide with this one, as a mask.
    static int32_t GetLayerCollisionMask(int layer);
    static bool LayersCollide(int layer1, int layer2) {
        return (GetLayerCollisionMask(layer1) >> (layer2 & 31) & 1) != 0;
    }

    /// The default treatment of trigger volumes by queries; true at first.
    static bool QueriesHitTriggers() { return s_QueriesHitTriggers; }
    static void SetQueriesHitTriggers(bool hit) { s_QueriesHitTriggers = hit; }
    /// Resolves `UseGlobal`; every query asks, so it is answered inline.
    static bool HitsTriggers(QueryTriggers triggers) {
        return triggers == QueryTriggers::UseGlobal ? s_QueriesHitTriggers : triggers == QueryTriggers::Collide;
    }

private:
    static inline bool s_QueriesHitTriggers = true;
};

} // namespace engine
