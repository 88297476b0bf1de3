#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class NavMeshObstacleShape { Box, Capsule };

/// A shape that a navigation mesh leaves out, when the mesh is built while it is enabled and `Carve` is set. It follows
/// its transform's position, yaw and scale at that moment; moving it later does not change a built mesh.
class NavMeshObstacle : public Behaviour {
    QUOR_TYPE(NavMeshObstacle);

public:
    /// The enabled ones, in the order they were enabled.
    static const std::vector<Ref<NavMeshObstacle>>& All();

    NavMeshObstacleShape Shape = NavMeshObstacleShape::Box;
    Vector3 Center;
    /// Of a box.
    Vector3 Size{1.0f};
    /// Of an upright capsule, which carves as a cylinder.
    float Radius = 0.5f;
    float Height = 2.0f;
    bool Carve = false;
    /// Kept for authors; a mesh is only carved when it is built.
    bool CarveOnlyStationary = true;

    /// The corners of its footprint in the world, for a box; empty for a capsule.
    std::vector<Vector3> FootprintCorners() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A box whose floor belongs to another area: with "flying", only flyers may cross it; with "Not Walkable", nobody.
class NavMeshModifierVolume : public Behaviour {
    QUOR_TYPE(NavMeshModifierVolume);

public:
    static const std::vector<Ref<NavMeshModifierVolume>>& All();

    Vector3 Center;
    Vector3 Size{1.0f};
    int Area = 3;

    std::vector<Vector3> FootprintCorners() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
