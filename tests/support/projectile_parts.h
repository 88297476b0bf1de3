#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/projectile_shape.h"
#include "engine/reflect/value.h"

namespace test {

/// The parts of a test's projectile templates, and templates written from the fields of their `Projectile2`, whose
/// names refer to the parts: "Straight", "Trail", "OnContact", "Single" and the art "ArrowArt".
class ProjectileParts {
public:
    /// The collision trigger meets the enemies' hit boxes and the walls.
    ProjectileParts();

    Ref<Projectile2> MakeTemplate(std::string_view fields, std::string_view name = "Arrow");
    /// An asset of class `T` read from JSON fields, whose names may refer to the parts.
    template <class T>
    Ref<T> MakeAsset(std::string_view fields) {
        const Ref<T> asset = New<T>();
        Read(fields, engine::Value::Of(*asset));
        return asset;
    }
    /// A straight shot at 20 per second that hits the first enemy or wall that it meets, and ends.
    Ref<Projectile2> Arrow();

    Ref<ProjectileMotionStraight> m_Motion = New<ProjectileMotionStraight>();
    Ref<TrailShape> m_Shape = New<TrailShape>();
    Ref<CollisionTrigger> m_Trigger = New<CollisionTrigger>();
    Ref<WarheadSingleHit> m_Warhead = New<WarheadSingleHit>();
    std::map<std::string, Ref<Object>> m_Assets;

private:
    void Read(std::string_view fields, const engine::Value& target);
};

/// Writes down every flight that its unit spawns, copies included: where it left from and which way it went.
class ShotRecorder : public engine::Behaviour, public IProjectileSpawned {
    QUOR_TYPE(ShotRecorder);

public:
    void OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>&) override;
    /// Degrees about world up from +z, in the sense of the engine's turns.
    std::vector<float> Yaws(size_t from = 0) const;
    std::vector<float> Xs() const;

    /// Pooled: a retired flight's clone may fly again as a later one.
    std::vector<Ref<Projectile2>> m_Flights;
    std::vector<Vector3> m_Positions;
    std::vector<Vector3> m_Directions;
};

} // namespace test
