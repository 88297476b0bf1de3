#pragma once

#include <map>
#include <string>
#include <string_view>

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_shape.h"

namespace test {

/// The parts of a test's projectile templates, and templates written from the fields of their `Projectile2`, whose
/// names refer to the parts: "Straight", "Trail", "OnContact", "Single" and the art "ArrowArt".
class ProjectileParts {
public:
    /// The collision trigger meets the enemies' hit boxes and the walls.
    ProjectileParts();

    Ref<Projectile2> MakeTemplate(std::string_view fields, std::string_view name = "Arrow");
    /// A straight shot at 20 per second that hits the first enemy or wall that it meets, and ends.
    Ref<Projectile2> Arrow();

    Ref<ProjectileMotionStraight> m_Motion = New<ProjectileMotionStraight>();
    Ref<TrailShape> m_Shape = New<TrailShape>();
    Ref<CollisionTrigger> m_Trigger = New<CollisionTrigger>();
    Ref<WarheadSingleHit> m_Warhead = New<WarheadSingleHit>();
    std::map<std::string, Ref<Object>> m_Assets;
};

} // namespace test
