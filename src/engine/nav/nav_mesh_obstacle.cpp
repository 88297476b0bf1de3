/*
 * Keeps two global lists, one of the enabled obstacles and one of the enabled modifier volumes,
 * and works out the ground corners of a box on request. Enabling a component appends it to its
 * list and disabling it takes it out. Both kinds of box share one footprint calculation, which
 * reads the transform afresh at each call, so the corners follow an object that has moved since
 * the last one.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

std::vector<Ref<NavMeshObstacle>> s_Obstacles;
std::vector<Ref<NavMeshModifierVolume>> s_Volumes;

/// The four bottom corners of a box in the world, turned by the transform's yaw only.
std::vector<Vector3> BoxFootprint(const Transform& transform, Vector3 center, Vector3 size) {
    const Vector3 scale = glm::abs(transform.WorldScale());
    const Quaternion yaw = Euler(0, transform.EulerAngles().y, 0);
    const Vector3 middle = transform.Position() + yaw * (center * scale);
    // Half extents stay positive under a mirrored scale because `scale` is absolute.
    const Vector3 half = size * scale * 0.5f;
    std::vector<Vector3> corners;
    // The signs walk round the rectangle, so neighbours in the result share an edge. With half
    // extents (1, 1, 2) about the origin and no yaw: (-1, -1, -2), (-1, -1, 2), (1, -1, 2), (1,
    // -1, -2).
    for (const Vector2& sign : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)})
        corners.push_back(middle + yaw * Vector3(half.x * sign.x, -half.y, half.z * sign.y));
    return corners;
}

} // namespace

const std::vector<Ref<NavMeshObstacle>>& NavMeshObstacle::All() {
    return s_Obstacles;
}

std::vector<Vector3> NavMeshObstacle::FootprintCorners() const {
    if (Shape != NavMeshObstacleShape::Box) return {};
    return BoxFootprint(*GetTransform(), Center, Size);
}

void NavMeshObstacle::OnEnable() {
    s_Obstacles.emplace_back(this);
}

void NavMeshObstacle::OnDisable() {
    RemoveFirst(s_Obstacles, this);
}

const std::vector<Ref<NavMeshModifierVolume>>& NavMeshModifierVolume::All() {
    return s_Volumes;
}

std::vector<Vector3> NavMeshModifierVolume::FootprintCorners() const {
    return BoxFootprint(*GetTransform(), Center, Size);
}

void NavMeshModifierVolume::OnEnable() {
    s_Volumes.emplace_back(this);
}

void NavMeshModifierVolume::OnDisable() {
    RemoveFirst(s_Volumes, this);
}

} // namespace engine

QUOR_ENUM(engine::NavMeshObstacleShape, Box, Capsule);

QUOR_REGISTER(engine::NavMeshObstacle) {
    QUOR_FIELDS(Shape, Center, Size, Radius, Height, Carve, CarveOnlyStationary);
}

QUOR_REGISTER(engine::NavMeshModifierVolume) {
    QUOR_FIELDS(Center, Size, Area);
}
