#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/physics/grid_broadphase.h"

struct btBroadphaseAabbCallback;
struct btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btQuaternion;
class btTransform;
class btVector3;

namespace engine {

class Collider;
struct ColliderContact;
class Transform;
struct QueryFilter;

/// What the world's own tests of boxes, spheres and capsules read of a collision object: its pose, and its shape's kind
/// and size. The world keeps one for each object in it, side by side, by the number of its broadphase proxy, so that a
/// gather's candidates are tried without reading their objects and shapes: one line of memory each, with the object
/// itself kept apart (`PhysicsWorld::ObjectOf`) for the few candidates that a test meets.
struct alignas(64) Solid {
    /// The rows of the pose's rotation, and its origin.
    Vector3 Basis[3];
    Vector3 Origin;
    /// A box's half extents; a sphere's radius in x; a capsule's radius and half height in x and y.
    Vector3 Size;
    /// The shape's kind, as Bullet numbers it, and the axis of a capsule.
    int16_t Type = 0;
    int16_t UpAxis = 1;
};
static_assert(sizeof(Solid) == 64);

/// The one collision world behind every collider, query and controller. Only the physics sources use it; their
/// library's types stay in those sources, and this header only names them.
///
/// A collider joins when it is enabled and leaves when it is disabled. Poses are brought up to date lazily: a query
/// first calls `Sync`, which takes the poses of the colliders whose transforms have moved since (it watches them), so
/// that its cost follows what moved, not how many colliders there are.
class PhysicsWorld {
public:
    /// Made at the first call, never destroyed: colliders may leave the world while the program ends. Every query
    /// asks, so the answer is inline once it is made.
    static PhysicsWorld& Get() {
        if (s_World) [[likely]]
            return *s_World;
        return Make();
    }

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkShapeChanged(Collider& collider);
    /// Takes one collider's pose now, as a controller does after it has moved.
    void SyncOne(Collider& collider);
    /// Takes the poses and shapes of all colliders that have changed.
    void Sync();
    /// After a `Sync`: moves whenever a collider on one of these layers joins or leaves the world, moves, or changes
    /// its shape or layer, so that what a query found there may be kept while it stands still.
    uint64_t ChangeStamp(int32_t layerMask);

    btCollisionWorld& World();
    /// The broadphase's own box query, as of the last `Sync`: hands the callback every proxy whose box meets the box
    /// from `low` to `high`, once each, in the broadphase's order (see `GridBroadphase`).
    void AabbTest(const btVector3& low, const btVector3& high, btBroadphaseAabbCallback& callback);
    /// The same proxies, of those on the layers of the mask and, unless `triggers`, not of triggers, added to
    /// `found`: the layer and the trigger flag are told without reading the proxy.
    void AabbTest(const btVector3& low, const btVector3& high, int32_t layerMask, bool triggers,
                  std::vector<GridBroadphase::Found>& found);
    /// As of the last `Sync`, for an object in the world that a gather found.
    const Solid& SolidOf(const GridBroadphase::Found& found) const { return m_Solids[found.Number]; }
    /// As of the last `Sync`, for the object in the world whose proxy has this number (`TryProxyNumber`): what
    /// `Describe` gives for its pose and shape.
    const Solid& SolidOf(uint32_t number) const { return m_Solids[number]; }
    /// The object of what a gather found, as of the last `Sync`.
    btCollisionObject* ObjectOf(const GridBroadphase::Found& found) const { return m_Objects[found.Number]; }
    /// What an object that is in the world holds now.
    static Solid Describe(btCollisionObject& object);
    /// What an object of that pose and shape holds.
    static Solid Describe(const btTransform& pose, const btCollisionShape& shape);
    /// Gathers once what `AabbTest` would list round the collider's box widened by `reach` on every side, for the
    /// lists of `AabbTest` within that box that follow with the same mask and trigger flag: they take theirs from it,
    /// while no collider joins, leaves, moves or changes, until `ForgetCandidates`. Nothing for a collider that is not
    /// in the world. The proxies of the numbers passed over are left out, for lists whose filter turns them away.
    void KeepCandidates(const Collider& collider, float reach, int32_t layerMask, bool triggers,
                        std::span<const uint32_t> passOver = {});
    void ForgetCandidates();
    /// Null for an object that is not a collider's (a query's own shape).
    static Collider* ColliderOf(const btCollisionObject* object);
    /// Whether the collider's transform is `top` or lies below it; for a collider in the world, after a `Sync`, and
    /// the same as a walk up from its transform.
    static bool IsWithin(const Collider& collider, const Transform* top);
    /// The transform `steps` parents above the collider's (its own at 0), null past the root: as of the last `Sync`
    /// for an enabled collider, read from what the collider keeps of its parents; a walk up for another.
    static const Transform* Above(const Collider& collider, int steps);
    /// The layer of a collider's object as of the last `Sync`, read without reaching the collider.
    static int LayerOf(const btCollisionObject& object);
    /// The filter group of a broadphase proxy on that layer.
    static int LayerBit(int layer);
    /// Empty while it is not in the world.
    btCollisionObject* ObjectOf(const Collider& collider);
    /// The number of its broadphase proxy (as a gather hands it over), while it is in the world.
    bool TryProxyNumber(const Collider& collider, uint32_t& number);
    /// Its shape, while it is in the world; null otherwise.
    const btCollisionShape* ShapeOf(const Collider& collider);
    /// Moves whenever an object joins or leaves the world: while it stands, a proxy number read before names the same
    /// collider.
    uint64_t MembershipStamp() const;
    /// Asks for what a query about this place reads of the broadphase first (`GridBroadphase::Fetch`).
    void FetchAbout(Vector3 point) const;
    /// The enabled colliders, in the order they were enabled; some may be out of the world for a bad shape.
    const std::vector<Ref<Collider>>& Colliders() const { return m_Colliders; }

private:
    struct Body;
    struct State;

    PhysicsWorld();
    static PhysicsWorld& Make();
    /// Takes the collider's chain of parents afresh when its transform has a new pose stamp since it was taken.
    static void KeepChain(const Collider& collider);
    Body& BodyOf(const Collider& collider);
    /// `Sync` once something has changed: kept apart, so that a query after which nothing has changed calls no more.
    [[gnu::noinline]] void SyncChanges();
    /// Walks every body: the layers of scene objects have changed.
    void SyncAll();
    void Update(Body& body);
    // What few updates do, out of the update's own code: a new shape, leaving the world for a bad shape or pose,
    // joining it, and room in the records for a new proxy's number.
    [[gnu::noinline]] void Reshape(Body& body, Vector3 scale);
    [[gnu::noinline]] void LeaveUnsound(Body& body);
    [[gnu::noinline]] void Join(Body& body, int layer);
    [[gnu::noinline]] void MakeRoomFor(uint32_t number);
    /// Gives the broadphase the box of a body that has just taken this pose.
    void TakeBox(Body& body, const btTransform& pose);

    static inline PhysicsWorld* s_World = nullptr;
    State& m_State;
    /// By the numbers of the proxies.
    std::vector<Solid> m_Solids;
    std::vector<btCollisionObject*> m_Objects;
    std::vector<Ref<Collider>> m_Colliders;
};

/// Every collider that the filter admits and that touches this one, which must be in the world: its deepest contact
/// with each, in the order the others were made. Gives the count.
int CollectContacts(const Collider& collider, const QueryFilter& filter, std::vector<ColliderContact>& contacts);

btVector3 ToBullet(Vector3 vector);
btQuaternion ToBullet(Quaternion rotation);
Vector3 FromBullet(const btVector3& vector);

} // namespace engine
