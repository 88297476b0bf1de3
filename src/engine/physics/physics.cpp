#include "engine/physics/physics.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/base/containers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_shapes.h"
#include "engine/scene/transform.h"

namespace engine {

Ref<SceneObject> RaycastHit::GetSceneObject() const {
    return Collider ? Collider->GetSceneObject() : nullptr;
}

Ref<Transform> RaycastHit::GetTransform() const {
    return Collider ? Collider->GetTransform() : nullptr;
}

namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Whether a query with this filter looks at a collision object.
struct Admission {
    explicit Admission(const QueryFilter& filter)
        : Filter(filter),
          Triggers(PhysicsSettings::HitsTriggers(filter.Triggers)),
          IgnoreTop(filter.Ignore ? filter.Ignore->GetTransform().Get() : nullptr) {}

    bool Admits(const btCollisionObject* object) const {
        const Collider* collider = PhysicsWorld::ColliderOf(object);
        if (!collider) return false;
        const int layer = PhysicsWorld::LayerOf(*object);
        if ((static_cast<uint32_t>(Filter.LayerMask) >> (layer & 31) & 1u) == 0) return false;
        if (collider->IsTrigger() && !Triggers) return false;
        // Compares transforms, the ignored object's with the collider's and those above it, as the world keeps them.
        return !Filter.Ignore || !PhysicsWorld::IsWithin(*collider, IgnoreTop);
    }
    bool Admits(const btBroadphaseProxy* proxy) const {
        return OnLayers(proxy) && Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    /// The part of the test that reads only the proxy: a caller that meets shapes cheaply may do that between the two.
    bool OnLayers(const btBroadphaseProxy* proxy) const {
        return (proxy->m_collisionFilterGroup & Filter.LayerMask) != 0;
    }

    const QueryFilter& Filter;
    bool Triggers;
    const Transform* IgnoreTop;
};

/// The float just beyond a fraction toward 2, as `std::nextafter(fraction, 2.0f)` gives it: a fraction of a hit lies in
/// (0, 1], where that is the next bit pattern, and a search without one at 2, which stays.
float JustBeyond(float fraction) {
    if (fraction > 0 && fraction < 2) [[likely]]
        return std::bit_cast<float>(std::bit_cast<uint32_t>(fraction) + 1);
    return std::nextafter(fraction, 2.0f);
}

/// Orders hits at one distance by the age of their colliders.
bool IsBefore(float fraction, const btCollisionObject* object, float bestFraction, const btCollisionObject* best) {
    if (fraction != bestFraction) return fraction < bestFraction;
    return !best || PhysicsWorld::ColliderOf(object)->InstanceId() < PhysicsWorld::ColliderOf(best)->InstanceId();
}

btMatrix3x3 BasisOf(const Solid& solid) {
    const Vector3* rows = solid.Basis;
    return {rows[0].x, rows[0].y, rows[0].z, rows[1].x, rows[1].y, rows[1].z, rows[2].x, rows[2].y, rows[2].z};
}

/// Whether the shape's own up is the world's.
bool IsUpright(const Solid& solid) {
    return std::abs(solid.Basis[1].y - 1) <= 1e-6f;
}

Vector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    return Normalized(FromBullet(inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal));
}

/// A ray in the world. Bullet's broadphase finds the candidates; boxes, spheres and capsules are then met exactly here
/// (Bullet's own test of a convex shape stops a centimetre short of the truth), and meshes by Bullet's triangle test.
struct RayProbe {
    RayProbe(Vector3 origin, Vector3 direction, float reach) : Origin(origin), Direction(direction), Reach(reach) {}

    /// False for a shape that is not a primitive; otherwise whether it hit, with the distance and world normal.
    bool MeetPrimitive(const Solid& solid, bool& hit, float& distance, Vector3& normal) const {
        if (solid.Type != BOX_SHAPE_PROXYTYPE && solid.Type != SPHERE_SHAPE_PROXYTYPE &&
            solid.Type != CAPSULE_SHAPE_PROXYTYPE)
            return false;
        const btTransform pose(BasisOf(solid), ToBullet(solid.Origin));
        const Vector3 origin = FromBullet(pose.invXform(ToBullet(Origin)));
        const Vector3 direction = FromBullet(pose.getBasis().transpose() * ToBullet(Direction));
        Vector3 local;
        switch (solid.Type) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayShapes::Box(origin, direction, solid.Size, Reach, distance, local);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RayShapes::Sphere(origin, direction, solid.Size.x, Reach, distance, local);
                break;
            default: hit = RayShapes::Capsule(origin, direction, solid.Size.x, solid.Size.y, Reach, distance, local);
        }
        if (hit) normal = FromBullet(pose.getBasis() * ToBullet(local));
        return true;
    }

    Vector3 Origin;
    Vector3 Direction;
    float Reach;
};

/// Hands every hit of a ray to `Hits::Take(object, fraction, normal)`: primitives as the broadphase finds them, meshes
/// through Bullet's triangle test.
template <class Hits>
struct RayCollector : btCollisionWorld::RayResultCallback, RayProbe {
    RayCollector(const QueryFilter& filter, Vector3 origin, Vector3 direction, float reach)
        : RayProbe(origin, direction, reach), Filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Filter.Admits(proxy)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return const_cast<RayCollector*>(this)->Meet(PhysicsWorld::Describe(*object), [object] { return object; });
    }

    /// Takes the hit of an admitted primitive at once; true for a shape that Bullet's own test must meet. The object is
    /// asked of `object()` only for a hit.
    template <class Object>
    bool Meet(const Solid& solid, Object&& object) {
        bool hit = false;
        float distance = 0;
        Vector3 normal;
        if (!MeetPrimitive(solid, hit, distance, normal)) return true;
        if (hit) static_cast<Hits*>(this)->Take(object(), distance / Reach, normal);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        static_cast<Hits*>(this)->Take(
            result.m_collisionObject, result.m_hitFraction,
            WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace));
        return m_closestHitFraction;
    }

    Admission Filter;
};

struct NearestRayHit : RayCollector<NearestRayHit> {
    using RayCollector::RayCollector;

    /// As a new search would stand, for a ray from another origin.
    void Restart(Vector3 origin) {
        Origin = origin;
        Fraction = 2.0f;
        m_collisionObject = nullptr;
        m_closestHitFraction = 1;
    }

    void Take(const btCollisionObject* object, float fraction, Vector3 normal) {
        if (IsBefore(fraction, object, Fraction, m_collisionObject)) {
            Fraction = fraction;
            m_collisionObject = object;
            Normal = normal;
        }
        // Equal distances must still reach this, so the search is cut just beyond the best one.
        m_closestHitFraction = JustBeyond(Fraction);
    }

    float Fraction = 2.0f;
    Vector3 Normal;
};

struct AllRayHits : RayCollector<AllRayHits> {
    struct Entry {
        const btCollisionObject* Object;
        float Fraction;
        Vector3 Normal;
    };

    using RayCollector::RayCollector;

    /// A mesh may be met by several of its triangles; the nearest counts.
    void Take(const btCollisionObject* object, float fraction, Vector3 normal) {
        m_collisionObject = object;
        for (Entry& entry : Entries) {
            if (entry.Object != object) continue;
            if (fraction < entry.Fraction) entry = {object, fraction, normal};
            return;
        }
        Entries.push_back({object, fraction, normal});
    }

    std::vector<Entry> Entries;
};

struct NearestSweepHit : btCollisionWorld::ConvexResultCallback {
    NearestSweepHit(const QueryFilter& filter, Vector3 direction) : Filter(filter), Direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Admits(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Take(result.m_hitCollisionObject, result.m_hitFraction,
             WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
             FromBullet(result.m_hitPointLocal));
        return m_closestHitFraction;
    }

    /// Whether `Take` would keep this hit.
    bool Counts(const btCollisionObject* object, float fraction, Vector3 normal) const {
        // Overlapping at the start, or touching something that the shape moves away from: no hit.
        return fraction > 0 && Dot(normal, Direction) < 0 && IsBefore(fraction, object, Fraction, Object);
    }

    void Take(const btCollisionObject* object, float fraction, Vector3 normal, Vector3 point) {
        if (Counts(object, fraction, normal)) {
            Fraction = fraction;
            Object = object;
            Normal = normal;
            Point = point;
        }
        m_closestHitFraction = JustBeyond(Fraction);
    }

    Admission Filter;
    Vector3 Direction;
    const btCollisionObject* Object = nullptr;
    float Fraction = 2.0f;
    Vector3 Normal;
    Vector3 Point;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(const QueryFilter& filter) : Filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Admits(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        if (point.getDistance() > 0) return 0;
        for (const btCollisionObjectWrapper* side : {first, second}) {
            const btCollisionObject* object = side->getCollisionObject();
            if (PhysicsWorld::ColliderOf(object) && !ContainsItem(Found, object)) Found.push_back(object);
        }
        return 0;
    }

    Admission Filter;
    std::vector<const btCollisionObject*> Found;
};

struct Contacts : btCollisionWorld::ContactResultCallback {
    Contacts(const QueryFilter& filter, const btCollisionObject& self, std::vector<ColliderContact>& found)
        : Filter(filter), Self(self), Found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Admits(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        if (point.getDistance() > 0) return 0;
        // Bullet's normal points from the second object to the first.
        const bool selfFirst = first->getCollisionObject() == &Self;
        const btCollisionObject* other = selfFirst ? second->getCollisionObject() : first->getCollisionObject();
        const Vector3 normal = Normalized(FromBullet(point.m_normalWorldOnB)) * (selfFirst ? 1.0f : -1.0f);
        Add(PhysicsWorld::ColliderOf(other), normal, -point.getDistance());
        return 0;
    }

    /// The deepest contact with each collider counts.
    void Add(Collider* collider, Vector3 normal, float depth) {
        for (ColliderContact& contact : Found) {
            if (contact.Other.Get() != collider) continue;
            if (depth > contact.Depth) contact = {collider, normal, depth};
            return;
        }
        Found.push_back({collider, normal, depth});
    }

    Admission Filter;
    const btCollisionObject& Self;
    std::vector<ColliderContact>& Found;
};

/// Whether a ray of this reach from `origin`, along the direction whose components' inverses are `inverse`, meets a
/// box of the broadphase (a ray that misses it misses what is inside it).
bool MeetsBox(Vector3 origin, Vector3 inverse, float reach, const float low[3], const float high[3]) {
    float enter = 0;
    float exit = reach;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = origin[axis];
        if (std::isinf(inverse[axis])) {
            if (start < low[axis] || start > high[axis]) return false;
            continue;
        }
        float near = (low[axis] - start) * inverse[axis];
        float far = (high[axis] - start) * inverse[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    return true;
}

/// The nearest hit of a ray from `origin` along `unit`, if it met anything.
bool TakeNearest(const NearestRayHit& result, Vector3 origin, Vector3 unit, float reach, RaycastHit& hit) {
    if (!result.m_collisionObject) return false;
    hit.Collider = PhysicsWorld::ColliderOf(result.m_collisionObject);
    hit.Distance = result.Fraction * reach;
    hit.Point = origin + unit * hit.Distance;
    hit.Normal = result.Normal;
    return true;
}

bool IsUsable(Vector3 origin, Vector3 direction, float maxDistance) {
    return IsFinite(origin) && IsFinite(direction) && SqrMagnitude(direction) > 0 && !(maxDistance < 0) &&
           !std::isnan(maxDistance);
}

/// Bullet wants an end point; an endless ray ends far beyond any room.
float Reach(float maxDistance) {
    return std::min(maxDistance, 1.0e6f);
}

/// An upright capsule (a sphere is one with no segment) swept along a level direction. Against an upright sphere or
/// capsule, or a box turned only about the upright, the vertical gap between the two stays as it is all along the
/// sweep, so where they meet is where a point meets a circle or a rounded rectangle in the plane: met exactly here,
/// where Bullet's sweep would close in on it step by step. What meets nothing in the plane starts clear of the pair.
struct LevelSweep {
    Vector3 Center;
    float Radius;
    float HalfSegment;
    /// Level, of length one.
    Vector3 Direction;
    float Reach;

    /// False for a pair that is not one of those; otherwise whether they meet ahead within the reach, how far on, the
    /// normal of the other's surface there and the point where they touch.
    bool Meet(const Solid& solid, bool& hit, float& distance, Vector3& normal, Vector3& point) const {
        const Vector3 center = solid.Origin;
        if (!IsUpright(solid)) return false;
        const float low = Center.y - HalfSegment;
        const float high = Center.y + HalfSegment;
        hit = false;
        switch (solid.Type) {
            case SPHERE_SHAPE_PROXYTYPE:
                return MeetRound(center, solid.Size.x, 0, low, high, hit, distance, normal, point);
            case CAPSULE_SHAPE_PROXYTYPE:
                if (solid.UpAxis != 1) return false;
                return MeetRound(center, solid.Size.x, solid.Size.y, low, high, hit, distance, normal, point);
            case BOX_SHAPE_PROXYTYPE: {
                const btMatrix3x3 basis = BasisOf(solid);
                const Vector3 half = solid.Size;
                const float overlapLow = std::max(low, center.y - half.y);
                const float overlapHigh = std::min(high, center.y + half.y);
                // Above or below the box (a floor, a ceiling), the capsule's round end, a height `gap` beyond the
                // face, cuts the face's plane in a circle of this radius: that circle meets the face's rectangle
                // where the sphere meets the box, on the face's border.
                const bool apart = overlapLow > overlapHigh;
                const bool above = low > center.y + half.y;
                const float gap = above ? low - (center.y + half.y) : (center.y - half.y) - high;
                if (apart && gap >= Radius) return true;
                const float planar = apart ? std::sqrt(Radius * Radius - gap * gap) : Radius;
                const auto toBox = [&](Vector3 v) { return FromBullet(basis.transpose() * ToBullet(v)); };
                const auto toWorld = [&](Vector3 v) { return FromBullet(basis * ToBullet(v)); };
                Vector3 origin = toBox(Center - center);
                Vector3 direction = toBox(Direction);
                origin.y = 0;
                direction.y = 0;
                if (SqrMagnitude(direction) < 1e-12f) return true;
                direction = Normalized(direction);
                Vector3 localNormal;
                Vector3 localPoint;
                hit = MeetRoundedRectangle(origin, direction, half, planar, distance, localNormal, localPoint);
                if (!hit) return true;
                if (!apart) {
                    normal = Normalized(toWorld(localNormal));
                    point = center + toWorld(localPoint);
                    point.y = (overlapLow + overlapHigh) / 2;
                    return true;
                }
                const float face = above ? half.y : -half.y;
                const Vector3 touch{localPoint.x, face, localPoint.z};
                const Vector3 end = origin + direction * distance;
                const Vector3 sphere{end.x, face + (above ? gap : -gap), end.z};
                normal = Normalized(toWorld(sphere - touch));
                point = center + toWorld(touch);
                return true;
            }
            default: return false;
        }
    }

    /// Against an upright sphere or capsule (`half` its half segment, 0 for a sphere).
    bool MeetRound(Vector3 center, float radius, float half, float low, float high, bool& hit, float& distance,
                   Vector3& normal, Vector3& point) const {
        const float gap = std::max({0.0f, low - (center.y + half), (center.y - half) - high});
        const float reach = Radius + radius;
        if (gap >= reach) return true;
        const Vector3 origin{Center.x - center.x, 0, Center.z - center.z};
        // Moving away from it, or from its very centre (its own capsule): the circle's test would find nothing.
        if (Dot(origin, Direction) >= 0) return true;
        const float planar = std::sqrt(reach * reach - gap * gap);
        Vector3 outward;
        if (!RayShapes::Sphere(origin, Direction, planar, Reach, distance, outward)) return true;
        hit = true;
        const Vector3 axis = Center + Direction * distance;
        if (gap == 0) {
            normal = Normalized(Vector3{outward.x, 0, outward.z});
            point =
                Vector3{center.x, (std::max(low, center.y - half) + std::min(high, center.y + half)) / 2, center.z} +
                normal * radius;
            return true;
        }
        const bool above = low > center.y + half;
        const Vector3 mine{axis.x, above ? low : high, axis.z};
        const Vector3 theirs{center.x, above ? center.y + half : center.y - half, center.z};
        normal = Normalized(mine - theirs);
        point = theirs + normal * radius;
        return true;
    }

    /// A circle of radius `radius` from `origin` along `direction` against a rectangle of half extents `half.x` by
    /// `half.z` about the origin, in the plane of the box's own frame; `point` is where it touches the rectangle.
    bool MeetRoundedRectangle(Vector3 origin, Vector3 direction, Vector3 half, float radius, float& distance,
                              Vector3& normal, Vector3& point) const {
        const Vector3 grown{half.x + radius, 1, half.z + radius};
        const auto corner = [&](Vector3 at) {
            return Vector3{at.x < 0 ? -half.x : half.x, 0, at.z < 0 ? -half.z : half.z};
        };
        const auto inCorner = [&](Vector3 at) { return std::abs(at.x) > half.x && std::abs(at.z) > half.z; };
        const auto meetCorner = [&](Vector3 at) {
            Vector3 outward;
            if (!RayShapes::Sphere(origin - at, direction, radius, Reach, distance, outward)) return false;
            normal = outward;
            point = at;
            return true;
        };
        if (std::abs(origin.x) < grown.x && std::abs(origin.z) < grown.z) {
            // Inside the grown rectangle: clear of the box only in a corner, beyond the round of it.
            return inCorner(origin) && meetCorner(corner(origin));
        }
        Vector3 face;
        if (!RayShapes::Box(origin, direction, grown, Reach, distance, face)) return false;
        const Vector3 entry = origin + direction * distance;
        if (inCorner(entry)) return meetCorner(corner(entry));
        normal = face;
        point = entry - face * radius;
        return true;
    }
};

/// The proxies whose boxes meet a box, as the world's ray and sweep tests would have handed them over; each query
/// keeps one list, which keeps its room from one query to the next.
using ProxiesInBox = std::vector<GridBroadphase::Found>;

/// An upright capsule (a sphere is one with no segment) where it stands, against upright spheres and capsules and boxes
/// turned about the upright: the distance of two segments that stand upright, or of a segment and a box, is found by
/// hand, where Bullet's contact query would build a pair algorithm and a manifold and run its general search.
struct UprightContact {
    Vector3 Center;
    float Radius = 0;
    float HalfSegment = 0;

    /// False for an object that is not such a shape.
    bool Take(const Solid& solid) {
        if (!IsUpright(solid)) return false;
        Center = solid.Origin;
        switch (solid.Type) {
            case SPHERE_SHAPE_PROXYTYPE:
                Radius = solid.Size.x;
                HalfSegment = 0;
                return true;
            case CAPSULE_SHAPE_PROXYTYPE:
                if (solid.UpAxis != 1) return false;
                Radius = solid.Size.x;
                HalfSegment = solid.Size.y;
                return true;
            default: return false;
        }
    }

    /// False for a pair that is left to Bullet: another shape, or one whose nearest points meet (an axis through a
    /// box or on another's axis), where the way out is not one line. Otherwise whether they touch or overlap, with the
    /// way out of the other, of length one, and how deep they overlap.
    bool Meet(const Solid& solid, bool& touching, Vector3& normal, float& depth) const {
        if (!IsUpright(solid)) return false;
        const Vector3 center = solid.Origin;
        const float low = Center.y - HalfSegment;
        const float high = Center.y + HalfSegment;
        float radius = 0;
        float half = 0;
        switch (solid.Type) {
            case SPHERE_SHAPE_PROXYTYPE: radius = solid.Size.x; break;
            case CAPSULE_SHAPE_PROXYTYPE:
                if (solid.UpAxis != 1) return false;
                radius = solid.Size.x;
                half = solid.Size.y;
                break;
            case BOX_SHAPE_PROXYTYPE: {
                const btMatrix3x3 basis = BasisOf(solid);
                const Vector3 box = solid.Size;
                const Vector3 at = FromBullet(basis.transpose() * ToBullet(Center - center));
                const float lowIn = at.y - HalfSegment;
                const float highIn = at.y + HalfSegment;
                // The point of the segment nearest the box: level with it where their heights overlap.
                const float y = lowIn > box.y ? lowIn : highIn < -box.y ? highIn : std::clamp(at.y, -box.y, box.y);
                const Vector3 mine{at.x, y, at.z};
                const Vector3 away = mine - glm::clamp(mine, -box, box);
                const float distance = Magnitude(away);
                if (distance < 1e-6f) return false;
                normal = Normalized(FromBullet(basis * ToBullet(away / distance)));
                depth = Radius - distance;
                touching = depth >= 0;
                return true;
            }
            default: return false;
        }
        const float otherLow = center.y - half;
        const float otherHigh = center.y + half;
        const float y = low > otherHigh ? low : high < otherLow ? high : std::clamp(center.y, low, high);
        const float theirs = std::clamp(y, otherLow, otherHigh);
        const Vector3 away{Center.x - center.x, y - theirs, Center.z - center.z};
        const float distance = Magnitude(away);
        if (distance < 1e-6f) return false;
        normal = away / distance;
        depth = Radius + radius - distance;
        touching = depth >= 0;
        return true;
    }
};

/// A pair of a level sweep that Bullet meets, out of the sweep's own code: few sweeps have one. The sweep's shape is
/// made at the first.
[[gnu::noinline]] void SweepByBullet(const LevelSweep& sweep, Vector3 end, btCollisionObject* object,
                                     std::optional<btCapsuleShape>& shape, NearestSweepHit& result) {
    const btTransform from(btQuaternion::getIdentity(), ToBullet(sweep.Center));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(end));
    if (!shape) shape.emplace(sweep.Radius, 2 * sweep.HalfSegment);
    btCollisionWorld::objectQuerySingle(&*shape, from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), result, 0);
}

/// The level sweep of an upright capsule. Its shape is made only for a pair that Bullet meets, which few sweeps have.
bool SweepLevel(const LevelSweep& sweep, const QueryFilter& filter, RaycastHit& hit) {
    // Those round the whole sweep.
    static thread_local ProxiesInBox gather;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    const Vector3 extent{sweep.Radius, sweep.HalfSegment + sweep.Radius, sweep.Radius};
    const Vector3 end = sweep.Center + sweep.Direction * sweep.Reach;
    gather.clear();
    NearestSweepHit result(filter, sweep.Direction);
    // Triggers too, which the filter turns away only where they would count: they are few, and a test of the mark
    // in every box would cost more.
    world.AabbTest(ToBullet(glm::min(sweep.Center, end) - extent), ToBullet(glm::max(sweep.Center, end) + extent),
                   filter.LayerMask, true, gather);
    // As `Take` leaves it while nothing has counted, whichever candidates come first.
    result.m_closestHitFraction = JustBeyond(result.Fraction);
    std::optional<btCapsuleShape> shape;
    for (const GridBroadphase::Found& each : gather) {
        // On the filter's layers; the rest of the filter, which reaches the collider, only for a hit that would count.
        const Solid& solid = world.SolidOf(each);
        bool met = false;
        float distance = 0;
        Vector3 normal;
        Vector3 point;
        if (sweep.Meet(solid, met, distance, normal, point)) {
            // The object only of a shape that it meets.
            if (!met) continue;
            btCollisionObject* object = world.ObjectOf(each);
            if (result.Counts(object, distance / sweep.Reach, normal) && result.Filter.Admits(object))
                result.Take(object, distance / sweep.Reach, normal, point);
            continue;
        }
        btCollisionObject* object = world.ObjectOf(each);
        if (result.Filter.Admits(object)) [[unlikely]]
            SweepByBullet(sweep, end, object, shape, result);
    }
    if (!result.Object) return false;
    hit.Collider = PhysicsWorld::ColliderOf(result.Object);
    hit.Point = result.Point;
    hit.Normal = result.Normal;
    hit.Distance = result.Fraction * sweep.Reach;
    return true;
}

/// Sweeps of an upright capsule this long at most go the exact way, when level.
constexpr float LevelSweepReach = 100;

bool Sweep(const btConvexShape& shape, const btQuaternion& orientation, Vector3 origin, Vector3 direction,
           float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
    if (!IsUsable(origin, direction, maxDistance)) return false;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    const Vector3 unit = Normalized(direction);
    const float reach = Reach(maxDistance);
    const btTransform from(orientation, ToBullet(origin));
    const btTransform to(orientation, ToBullet(origin + unit * reach));
    NearestSweepHit result(filter, unit);
    world.World().convexSweepTest(&shape, from, to, result);
    if (!result.Object) return false;
    hit.Collider = PhysicsWorld::ColliderOf(result.Object);
    hit.Point = result.Point;
    hit.Normal = result.Normal;
    hit.Distance = result.Fraction * reach;
    return true;
}

int Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
            std::vector<Ref<Collider>>& results) {
    results.clear();
    auto& world = PhysicsWorld::Get();
    world.Sync();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlaps found(filter);
    world.World().contactTest(&probe, found);
    for (const btCollisionObject* object : found.Found) results.emplace_back(PhysicsWorld::ColliderOf(object));
    std::sort(results.begin(), results.end(),
              [](const Ref<Collider>& a, const Ref<Collider>& b) { return a->InstanceId() < b->InstanceId(); });
    return CountOf(results);
}

/// The orientation of a capsule whose axis runs from one end to the other.
btQuaternion CapsuleOrientation(Vector3 point1, Vector3 point2) {
    const Vector3 axis = point2 - point1;
    if (SqrMagnitude(axis) == 0) return btQuaternion::getIdentity();
    return ToBullet(FromToRotation(Axis::Up, axis));
}

/// In the order the other colliders were made; out of the contacts' own code, as most lists hold one or none.
[[gnu::noinline]] void SortByAge(std::vector<ColliderContact>& contacts) {
    std::sort(contacts.begin(), contacts.end(), [](const ColliderContact& a, const ColliderContact& b) {
        return a.Other->InstanceId() < b.Other->InstanceId();
    });
}

} // namespace

int CollectContacts(const Collider& collider, const QueryFilter& filter, std::vector<ColliderContact>& contacts) {
    contacts.clear();
    auto& world = PhysicsWorld::Get();
    world.Sync();
    btCollisionObject* self = world.ObjectOf(collider);
    if (!self) return 0;
    Contacts found(filter, *self, contacts);
    // Its shape and number as the world keeps them beside the object: the object's own are a few lines on. Its pose
    // and the kind and size of its shape are those the world took with the pose.
    const btCollisionShape& shape = *world.ShapeOf(collider);
    uint32_t own = 0;
    world.TryProxyNumber(collider, own);
    UprightContact upright;
    if (!upright.Take(world.SolidOf(own))) {
        world.World().contactTest(self, found);
    } else {
        // The candidates that Bullet's contact query would take, with the pairs it can be spared met here.
        static thread_local ProxiesInBox gather;
        btVector3 low;
        btVector3 high;
        shape.getAabb(self->getWorldTransform(), low, high);
        gather.clear();
        // Triggers too, as for a level sweep.
        world.AabbTest(low, high, filter.LayerMask, true, gather);
        // Told apart by number, which names one object, so that a candidate's object is read only for what touches.
        for (const GridBroadphase::Found& each : gather) {
            const Solid& solid = world.SolidOf(each);
            // On the filter's layers; the rest of the filter, which reaches the collider, only for what touches.
            if (each.Number == own) continue;
            bool touching = false;
            Vector3 normal;
            float depth = 0;
            if (!upright.Meet(solid, touching, normal, depth)) {
                btCollisionObject* other = world.ObjectOf(each);
                if (found.Filter.Admits(other)) world.World().contactPairTest(self, other, found);
            } else if (touching) {
                btCollisionObject* other = world.ObjectOf(each);
                if (found.Filter.Admits(other)) found.Add(PhysicsWorld::ColliderOf(other), normal, depth);
            }
        }
    }
    // Most moves touch one thing or none.
    if (contacts.size() > 1) [[unlikely]]
        SortByAge(contacts);
    return CountOf(contacts);
}

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
    if (!IsUsable(origin, direction, maxDistance)) return false;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    const Vector3 unit = Normalized(direction);
    const float reach = Reach(maxDistance);
    NearestRayHit result(filter, origin, unit, reach);
    world.World().rayTest(ToBullet(origin), ToBullet(origin + unit * reach), result);
    return TakeNearest(result, origin, unit, reach, hit);
}

namespace {

/// Bullet's test of one ray against one object, for a shape that the rays do not meet by hand: out of the line of
/// `MeetCandidates`, whose rays meet boxes, spheres and capsules.
[[gnu::noinline]] void RayTestOne(btCollisionObject& object, Vector3 origin, Vector3 unit, float reach,
                                  NearestRayHit& result) {
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
    btCollisionWorld::rayTestSingle(from, to, &object, object.getCollisionShape(), object.getWorldTransform(), result);
}

/// The rays of `CastParallel` against the candidates that the broadphase found round them all. Apart from it, so that
/// a cast whose box holds no candidate, as most do, keeps to a short frame of its own.
template <class OriginAt, class Take>
[[gnu::noinline]] int MeetCandidates(size_t count, OriginAt& originAt, Vector3 unit, float reach,
                                     const QueryFilter& filter, const ProxiesInBox& gather, Take& take) {
    const PhysicsWorld& world = PhysicsWorld::Get();
    const Vector3 inverse{1 / unit.x, 1 / unit.y, 1 / unit.z};
    int met = 0;
    // One search, started afresh for each ray.
    NearestRayHit result(filter, {}, unit, reach);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 origin = originAt(i);
        if (!IsFinite(origin)) continue;
        result.Restart(origin);
        // Each candidate whose box the ray meets, as the world's ray test treats it: primitives met exactly by the
        // callback, the rest by Bullet's test of that one object; the nearest wins as there.
        for (const GridBroadphase::Found& each : gather) {
            if (!MeetsBox(origin, inverse, reach, each.Low, each.High)) continue;
            if (!result.Meet(world.SolidOf(each), [&] { return world.ObjectOf(each); })) continue;
            RayTestOne(*world.ObjectOf(each), origin, unit, reach, result);
        }
        if (!result.m_collisionObject) continue;
        take(i, result, origin, unit, reach);
        ++met;
    }
    return met;
}

/// The parallel rays of `RaycastParallel` and `RaycastRow`: `count` of them, the `i`th from `originAt(i)`, whose
/// origins lie within the box from `lowest` to `highest`. `take(i, result, origin, unit, reach)` is called, in the
/// order of the rays, for each that met something. Gives the count of those.
template <class OriginAt, class Take>
int CastParallel(size_t count, OriginAt&& originAt, Vector3 lowest, Vector3 highest, Vector3 direction,
                 float maxDistance, const QueryFilter& filter, Take&& take) {
    // Those round all the rays.
    static thread_local ProxiesInBox gather;
    if (!IsFinite(direction) || SqrMagnitude(direction) == 0 || maxDistance < 0 || std::isnan(maxDistance)) return 0;
    const Vector3 unit = Normalized(direction);
    const float reach = Reach(maxDistance);
    const Vector3 along = unit * reach;
    const Vector3 low = glm::min(lowest, lowest + along);
    const Vector3 high = glm::max(highest, highest + along);
    if (!(low.x <= high.x)) return 0;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    gather.clear();
    // The filter does not depend on the ray: those it turns away are left out once for all of them, by their layers
    // and trigger flags in the broadphase, and by their scene objects here.
    const Admission admission(filter);
    world.AabbTest(ToBullet(low), ToBullet(high), filter.LayerMask, admission.Triggers, gather);
    if (filter.Ignore) {
        std::erase_if(gather,
                      [&](const GridBroadphase::Found& each) { return !admission.Admits(world.ObjectOf(each)); });
    }
    // Most flights cross open floor.
    if (gather.empty()) [[likely]]
        return 0;
    return MeetCandidates(count, originAt, unit, reach, filter, gather, take);
}

} // namespace

int RaycastParallel(std::span<const Vector3> origins, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    std::span<RaycastHit> hits) {
    for (RaycastHit& hit : hits) hit = {};
    // Rounding keeps the order of sums with one addend, so the ends of the lowest and the highest origins are the
    // lowest and the highest ends: the box round all the rays comes from those two corners. A coordinate that is not
    // a number is passed over by the comparisons (and its ray below); one that is endless only widens the box, which
    // then brings in candidates that the rays' own tests turn away.
    Vector3 lowest{Infinity};
    Vector3 highest{-Infinity};
    for (const Vector3& origin : origins) {
        lowest = glm::min(lowest, origin);
        highest = glm::max(highest, origin);
    }
    return CastParallel(
        std::min(origins.size(), hits.size()), [&](size_t i) { return origins[i]; }, lowest, highest, direction,
        maxDistance, filter,
        [&](size_t i, const NearestRayHit& result, Vector3 origin, Vector3 unit, float reach) {
            TakeNearest(result, origin, unit, reach, hits[i]);
        });
}

int RaycastRow(Vector3 first, Vector3 across, float gap, int count, Vector3 direction, float maxDistance,
               const QueryFilter& filter, std::vector<RowHit>& met) {
    met.clear();
    if (count <= 0) return 0;
    const auto originAt = [&](size_t k) { return first + across * (gap * static_cast<float>(k)); };
    // Along each axis the origins run one way from the first to the last, as `gap * k` only rises with `k` and a
    // rounded product or sum keeps the order of what it rounds: those two hold the lowest and the highest. The
    // comparisons pass over what is not a number, as in `RaycastParallel`.
    const Vector3 ends[2] = {originAt(0), originAt(static_cast<size_t>(count) - 1)};
    Vector3 lowest{Infinity};
    Vector3 highest{-Infinity};
    for (const Vector3& end : ends) {
        lowest = glm::min(lowest, end);
        highest = glm::max(highest, end);
    }
    return CastParallel(static_cast<size_t>(count), originAt, lowest, highest, direction, maxDistance, filter,
                        [&](size_t k, const NearestRayHit& result, Vector3 origin, Vector3 unit, float reach) {
                            RowHit& row = met.emplace_back();
                            row.Ray = static_cast<int>(k);
                            TakeNearest(result, origin, unit, reach, row.Hit);
                        });
}

void FetchAbout(Vector3 point) {
    PhysicsWorld::Get().FetchAbout(point);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, QueryFilter{.LayerMask = layerMask}, hit);
}

bool Raycast(const Ray& ray, float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
    return Raycast(ray.Origin, ray.Direction, maxDistance, filter, hit);
}

int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
               std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!IsUsable(origin, direction, maxDistance)) return 0;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    const Vector3 unit = Normalized(direction);
    const float reach = Reach(maxDistance);
    AllRayHits result(filter, origin, unit, reach);
    world.World().rayTest(ToBullet(origin), ToBullet(origin + unit * reach), result);
    std::sort(result.Entries.begin(), result.Entries.end(),
              [](const auto& a, const auto& b) { return IsBefore(a.Fraction, a.Object, b.Fraction, b.Object); });
    for (const auto& entry : result.Entries) {
        const float distance = entry.Fraction * reach;
        hits.push_back({PhysicsWorld::ColliderOf(entry.Object), origin + unit * distance, entry.Normal, distance});
    }
    return CountOf(hits);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                RaycastHit& hit) {
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    const btSphereShape sphere(radius);
    return Sweep(sphere, btQuaternion::getIdentity(), origin, direction, maxDistance, filter, hit);
}

bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                 const QueryFilter& filter, RaycastHit& hit) {
    if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(point1) || !IsFinite(point2)) return false;
    if (point1.x == point2.x && point1.z == point2.z && IsUsable(point1, direction, maxDistance) && maxDistance > 0 &&
        maxDistance <= LevelSweepReach) {
        const Vector3 unit = Normalized(direction);
        if (std::abs(unit.y) < 1e-6f) {
            const float half = std::abs(point2.y - point1.y) / 2;
            return SweepLevel(
                {(point1 + point2) * 0.5f, radius, half, Normalized(Vector3{unit.x, 0, unit.z}), Reach(maxDistance)},
                filter, hit);
        }
    }
    const btCapsuleShape capsule(radius, Distance(point1, point2));
    return Sweep(capsule, CapsuleOrientation(point1, point2), (point1 + point2) * 0.5f, direction, maxDistance, filter,
                 hit);
}

int OverlapSphere(Vector3 center, float radius, const QueryFilter& filter, std::vector<Ref<Collider>>& results) {
    results.clear();
    if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(center)) return 0;
    btSphereShape sphere(radius);
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)), filter, results);
}

int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, const QueryFilter& filter,
               std::vector<Ref<Collider>>& results) {
    results.clear();
    if (!IsFinite(center) || !IsFinite(halfExtents) || !(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0))
        return 0;
    btBoxShape box(ToBullet(halfExtents));
    box.setMargin(0.0f);
    return Overlap(box, btTransform(ToBullet(Normalized(orientation)), ToBullet(center)), filter, results);
}

int OverlapCapsule(Vector3 point1, Vector3 point2, float radius, const QueryFilter& filter,
                   std::vector<Ref<Collider>>& results) {
    results.clear();
    if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(point1) || !IsFinite(point2)) return 0;
    btCapsuleShape capsule(radius, Distance(point1, point2));
    const btTransform pose(CapsuleOrientation(point1, point2), ToBullet((point1 + point2) * 0.5f));
    return Overlap(capsule, pose, filter, results);
}

bool CheckSphere(Vector3 center, float radius, const QueryFilter& filter) {
    std::vector<Ref<Collider>> found;
    return OverlapSphere(center, radius, filter, found) > 0;
}

int OverlapBounds(const Bounds& area, const QueryFilter& filter, std::vector<ColliderBounds>& found) {
    struct Collect : btBroadphaseAabbCallback {
        Collect(const QueryFilter& filter, std::vector<ColliderBounds>& found) : Filter(filter), Found(found) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (!Filter.Admits(proxy)) return true;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            Found.push_back({PhysicsWorld::ColliderOf(object),
                             Bounds::FromMinMax(FromBullet(proxy->m_aabbMin), FromBullet(proxy->m_aabbMax))});
            return true;
        }
        Admission Filter;
        std::vector<ColliderBounds>& Found;
    };
    found.clear();
    if (!IsFinite(area.Center) || !IsFinite(area.Extents)) return 0;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    Collect collect(filter, found);
    world.AabbTest(ToBullet(area.Min()), ToBullet(area.Max()), collect);
    // The broadphase's order is not the order the colliders were made in; runs must repeat.
    std::sort(found.begin(), found.end(), [](const ColliderBounds& a, const ColliderBounds& b) {
        return a.Collider.InstanceId() < b.Collider.InstanceId();
    });
    return CountOf(found);
}

uint64_t ChangeStamp(int32_t layerMask) {
    return PhysicsWorld::Get().ChangeStamp(layerMask);
}

bool RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    if (!IsUsable(origin, direction, maxDistance)) return false;
    auto& world = PhysicsWorld::Get();
    world.Sync();
    btCollisionObject* object = world.ObjectOf(collider);
    if (!object) return false;
    const Vector3 unit = Normalized(direction);
    const float reach = Reach(maxDistance);
    const QueryFilter any{.LayerMask = ~0, .Triggers = QueryTriggers::Collide};
    NearestRayHit result(any, origin, unit, reach);
    bool met = false;
    float distance = 0;
    Vector3 normal;
    if (result.MeetPrimitive(PhysicsWorld::Describe(*object), met, distance, normal)) {
        if (met) result.Take(object, distance / reach, normal);
    } else {
        const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + unit * reach));
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                        result);
    }
    return TakeNearest(result, origin, unit, reach, hit);
}

} // namespace Physics
} // namespace engine
