#pragma once

#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

class CombatUnit;
class Warhead;

namespace engine {
class Collider;
struct RaycastHit;
} // namespace engine

/// What a ray, or a unit's radius, met. `ProjectileTrigger::CollisionInfo` names it too.
struct ProjectileCollisionInfo {
    ProjectileCollisionInfo() = default;
    /// The unit is the one on the collider's scene object or its nearest parent that has one.
    explicit ProjectileCollisionInfo(const engine::RaycastHit& hit);
    /// The collider is the unit's hit-box collider.
    ProjectileCollisionInfo(CombatUnit& unit, Vector3 point, Vector3 normal);

    Ref<engine::Collider> collider;
    Ref<CombatUnit> unit;
    Vector3 point{0};
    Vector3 normal{0};
};

/// What the sweep, the triggers and the warheads of one update tell each other; one per projectile, reused.
/// `ProjectileTrigger::TriggerContext` names it too.
class ProjectileTriggerContext {
public:
    enum class DestroyType { None = 0, Stop = 1, Kill = 2 };

    bool IsStop() const { return DestroyProjectile != DestroyType::None; }
    bool IsKill() const { return DestroyProjectile == DestroyType::Kill; }
    /// A kill is never turned back into a stop.
    void SetDestroy(bool kill);
    void Clear();
    /// Whether a warhead of kind `T` was deployed so far in this update.
    template <class T>
    bool DeployedWarhead() const {
        for (const Ref<Warhead>& warhead : m_DeployedWarheads) {
            if (Is<T>(warhead)) return true;
        }
        return false;
    }

    std::optional<ProjectileCollisionInfo> m_Hit;
    std::vector<Ref<CombatUnit>> m_UnitsHit;
    std::vector<Ref<Warhead>> m_DeployedWarheads;
    Vector3 m_Position{0};
    DestroyType DestroyProjectile = DestroyType::None;
};
