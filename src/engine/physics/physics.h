#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/physics/physics_settings.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

/// Where a ray or a sweep met a collider. For a sweep, `Point` is where the moving shape touched it.
struct RaycastHit {
    Ref<engine::Collider> Collider;
    Vector3 Point;
    /// Of the surface that was hit, facing the ray, of length one.
    Vector3 Normal;
    float Distance = 0;

    /// The scene object of the collider; a part finds its owner from there, or from the nearest parent that has one.
    Ref<SceneObject> GetSceneObject() const;
    Ref<Transform> GetTransform() const;
};

/// Another collider that touches or cuts into a collider in the world.
struct ColliderContact {
    Ref<Collider> Other;
    /// The way out of the other collider, of length one.
    Vector3 Normal;
    /// How deep they overlap; 0 when they only touch.
    float Depth = 0;
};

/// A collider and the box around it that the world keeps for it.
struct ColliderBounds {
    Ref<Collider> Collider;
    Bounds Box;
};

/// What one ray of a row (`Physics::RaycastRow`) met.
struct RowHit {
    /// The ray's place in the row, from 0.
    int Ray = 0;
    RaycastHit Hit;
};

/// What a query looks at besides its shape: the layers of its mask, triggers as `Triggers` says, and never the
/// colliders of `Ignore`'s scene object or its descendants.
struct QueryFilter {
    int32_t LayerMask = PhysicsSettings::DefaultRaycastLayers;
    QueryTriggers Triggers = QueryTriggers::UseGlobal;
    const SceneObject* Ignore = nullptr;
};

/// Questions to the collision world. Each sees the colliders as they are at the moment of asking, and a shape that
/// starts inside a collider does not see that one. Where two hits lie at one distance, the collider made first wins;
/// lists of hits come nearest first, and lists of colliders in the order they were made, so that runs repeat.
/// A direction of no length, a radius that is not positive or a position that is not finite finds nothing.
namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             int32_t layerMask = PhysicsSettings::DefaultRaycastLayers);
bool Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter, RaycastHit& hit);
/// Parallel rays of one direction and length, one from each of `origins`: `hits[i]` gets what `Raycast` finds from
/// `origins[i]`, or an empty collider where that ray meets nothing. The broadphase is asked once for the box around all
/// of them rather than once a ray. `hits` is as long as `origins`; gives the count of rays that met something.
int RaycastParallel(std::span<const Vector3> origins, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    std::span<RaycastHit> hits);
/// Asks for the first lines of memory that a query about this place reads, for a caller that asks one soon and has
/// other work to do before: the wait for them then overlaps that work. It changes nothing but timing.
void FetchAbout(Vector3 point);
/// `RaycastParallel` for a row of `count` rays, the `k`th from `first + across * (gap * k)`, as a sweep across a band
/// lays them out: the box round the row comes from its two end rays, and a row whose box holds no candidate works out
/// no origin. `met` is cleared first and gets, in the order of the rays, what each ray that met something found, as
/// `Raycast` would from its origin. Gives the count of those.
int RaycastRow(Vector3 first, Vector3 across, float gap, int count, Vector3 direction, float maxDistance,
               const QueryFilter& filter, std::vector<RowHit>& met);
/// Every collider on the ray once, at its nearest point; `hits` is cleared first. Gives the count.
int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
               std::vector<RaycastHit>& hits);

/// A sphere swept from `origin`.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                RaycastHit& hit);
/// A capsule with these centres of its end spheres, swept.
bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                 const QueryFilter& filter, RaycastHit& hit);

/// The colliders that a shape touches; `results` is cleared first. Each gives the count.
int OverlapSphere(Vector3 center, float radius, const QueryFilter& filter, std::vector<Ref<Collider>>& results);
int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, const QueryFilter& filter,
               std::vector<Ref<Collider>>& results);
int OverlapCapsule(Vector3 point1, Vector3 point2, float radius, const QueryFilter& filter,
                   std::vector<Ref<Collider>>& results);
bool CheckSphere(Vector3 center, float radius, const QueryFilter& filter = {});

/// Each collider that the filter admits whose bounds, as the world keeps them, meet `area`, with those bounds (a
/// little wider than the collider); `found` is cleared first. A ray that meets none of these bounds hits none of
/// those colliders, so many rays through one place can be tried against them, and then against the one collider
/// whose bounds they meet, before the whole world. Gives the count.
int OverlapBounds(const Bounds& area, const QueryFilter& filter, std::vector<ColliderBounds>& found);
/// A ray against that collider alone, whatever its layer; false when it is not in the world.
bool RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
/// Moves whenever a collider on one of the mask's layers joins or leaves the world, moves, or changes its shape or
/// layer: what `OverlapBounds` found on those layers stands while it does not.
uint64_t ChangeStamp(int32_t layerMask);

} // namespace Physics
} // namespace engine
