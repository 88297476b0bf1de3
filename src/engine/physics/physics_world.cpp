#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/base/containers.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/grid_broadphase.h"
#include "engine/scene/moved_poses.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

/// What a sync reads of a body whose transform moved lies on its first line, and the object's pose has a line of its
/// own: the rest of the object is read where the body joins, leaves or changes its shape or layer, and by queries.
struct alignas(64) PhysicsWorld::Body {
    Ref<Collider> Owner;
    /// The collider's transform, its object's for as long as the collider is in the world.
    const Transform* Place = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    uint64_t Stamp = 0;
    Vector3 Scale{0.0f};
    /// Its broadphase proxy's, while it is in the world.
    uint32_t Number = 0;
    /// What the object's user index holds, and the layer whose bit its proxy carries, with `Trigger`.
    int8_t Layer = 0;
    int8_t ProxyLayer = 0;
    bool Trigger = false;
    bool ShapeChanged = true;
    bool InWorld = false;
    /// A character controller's pose, which keeps upright.
    bool Upright = false;
    /// Bullet's flag: a box too large for a moving object is refused unless its object is static.
    bool Static = true;
    bool Reported = false;
    std::unique_ptr<btTriangleMesh> Triangles;
    /// Bullet keeps the pose 16 bytes into its object: this puts it at the start of the body's third line.
    std::array<std::byte, 40> PoseAlign{};
    btCollisionObject Object;
};
struct PhysicsWorld::State {
    /// Contact manifolds and pair algorithms live only for the moment of a contact query, a pair at a time, for the
    /// world never pairs its objects. Bullet's default pools keep 4,096 of each for a simulation's standing pairs:
    /// 4.4 MB, written through as they are made. A query that ever needs more than these takes them from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 64;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return sizes;
    }

    /// A unit and its capsules cover one to four cells of this side; a shot's stretch of flight one or two.
    static constexpr float CellSize = 2;

    btDefaultCollisionConfiguration Configuration{PoolSizes()};
    btCollisionDispatcher Dispatcher{&Configuration};
    GridBroadphase Broadphase{CellSize};
    btCollisionWorld World{&Dispatcher, &Broadphase.Interface(), &Configuration};
    std::vector<std::unique_ptr<Body>> Bodies;
    std::vector<int32_t> FreeBodies;
    /// Bodies that joined or changed their shape since the last sync; some may have left since.
    std::vector<int32_t> ShapeChanges;
    /// The colliders whose transforms moved, as the last sync took them.
    std::vector<Ref<Component>> Moved;
    uint64_t LayerStamp = ~uint64_t{0};
    /// Per layer, how often a collider on it joined, left, moved or changed its shape or layer.
    std::array<uint64_t, 32> LayerChanges{};
    /// How often an object joined or left the world.
    uint64_t Membership = 0;

    void Touch(int layer) { ++LayerChanges[static_cast<uint32_t>(layer) & 31u]; }
    /// Gives the layer it had. Its proxy also carries whether it is a trigger.
    int SetLayer(Body& body, int layer, bool trigger);
};

namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool IsPositive(float value) {
    return value > 0.0f && std::isfinite(value);
}

/// A collider's world pose, as `WorldCenter` and `WorldRotation` give it, from its transform: a character
/// controller's upright, any other collider's turned with its transform.
void PoseOf(const Collider& collider, const Transform& transform, bool upright, Vector3& center, Quaternion& rotation) {
    if (upright) {
        center = transform.Position() + collider.Center() * transform.WorldScale();
        rotation = {};
        return;
    }
    center = transform.TransformPoint(collider.Center());
    rotation = transform.Rotation();
}

/// Whether the object's pose is this one, bit for bit.
bool StandsAsSet(const btCollisionObject& object, const btTransform& pose) {
    const btTransform& now = object.getWorldTransform();
    const auto same = [](const btVector3& a, const btVector3& b) {
        return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
    };
    return same(now.getOrigin(), pose.getOrigin()) && same(now.getBasis()[0], pose.getBasis()[0]) &&
           same(now.getBasis()[1], pose.getBasis()[1]) && same(now.getBasis()[2], pose.getBasis()[2]);
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

/// Degenerate sizes give null.
std::unique_ptr<btCollisionShape> MakePrimitive(const Collider& collider, Vector3 scale) {
    const Vector3 size = glm::abs(scale);
    switch (collider.Shape()) {
        case ColliderShape::Box: {
            const Vector3 half = static_cast<const BoxCollider&>(collider).Size() * size * 0.5f;
            if (!IsPositive(half.x) || !IsPositive(half.y) || !IsPositive(half.z)) return nullptr;
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            // No rounding of edges and corners: rays and sweeps meet the box where it is drawn.
            box->setMargin(0.0f);
            return box;
        }
        case ColliderShape::Sphere: {
            const float radius =
                static_cast<const SphereCollider&>(collider).Radius() * std::max(size.x, std::max(size.y, size.z));
            if (!IsPositive(radius)) return nullptr;
            return std::make_unique<btSphereShape>(radius);
        }
        case ColliderShape::Capsule: {
            float radius = 0;
            float height = 0;
            if (const auto* controller = dynamic_cast<const CharacterController*>(&collider)) {
                radius = controller->Radius();
                height = controller->Height();
            } else {
                radius = static_cast<const CapsuleCollider&>(collider).Radius();
                height = static_cast<const CapsuleCollider&>(collider).Height();
            }
            radius *= MaxAbs(size.x, size.z);
            height *= size.y;
            if (!IsPositive(radius) || !std::isfinite(height) || height < 0) return nullptr;
            return std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
        }
        case ColliderShape::Mesh: break;
    }
    return nullptr;
}

std::unique_ptr<btTriangleMesh> MakeTriangles(const MeshCollider& collider, Vector3 scale) {
    const Ref<Mesh>& mesh = collider.GetMesh();
    if (!mesh || !IsFinite(scale) || scale.x == 0 || scale.y == 0 || scale.z == 0) return nullptr;
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& vertices = mesh->Vertices();
    const auto corner = [&](uint32_t index) { return ToBullet(vertices[index].Position * scale); };
    for (const auto& subMesh : mesh->SubMeshes()) {
        for (size_t i = 0; i + 2 < subMesh.size(); i += 3)
            triangles->addTriangle(corner(subMesh[i]), corner(subMesh[i + 1]), corner(subMesh[i + 2]), true);
    }
    if (triangles->getNumTriangles() == 0) return nullptr;
    return triangles;
}

} // namespace

btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

btQuaternion ToBullet(Quaternion rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

PhysicsWorld& PhysicsWorld::Make() {
    static PhysicsWorld& world = *new PhysicsWorld;
    s_World = &world;
    return world;
}

PhysicsWorld::PhysicsWorld() : m_State(*new State) {}

btCollisionWorld& PhysicsWorld::World() {
    return m_State.World;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

void PhysicsWorld::KeepChain(const Collider& collider) {
    // A change of any parent above gives the transform a new pose stamp, which the sync before the query took.
    if (collider.m_ChainStamp == collider.m_SyncedStamp) return;
    int length = 0;
    for (const Transform* at = collider.GetSceneObject()->GetTransform().Get(); at; at = at->Parent().Get()) {
        if (length == Collider::KeptChain) {
            length = -1;
            break;
        }
        collider.m_Chain[length++] = at;
    }
    collider.m_ChainLength = length;
    collider.m_ChainStamp = collider.m_SyncedStamp;
}

bool PhysicsWorld::IsWithin(const Collider& collider, const Transform* top) {
    if (!top) return false;
    KeepChain(collider);
    if (collider.m_ChainLength < 0) {
        for (const Transform* at = collider.GetSceneObject()->GetTransform().Get(); at; at = at->Parent().Get()) {
            if (at == top) return true;
        }
        return false;
    }
    for (int i = 0; i < collider.m_ChainLength; ++i) {
        if (collider.m_Chain[i] == top) return true;
    }
    return false;
}

const Transform* PhysicsWorld::Above(const Collider& collider, int steps) {
    if (steps < 0) return nullptr;
    if (collider.m_Body >= 0) {
        KeepChain(collider);
        if (steps < collider.m_ChainLength) return collider.m_Chain[steps];
        // A whole chain that is shorter ends at the root.
        if (collider.m_ChainLength >= 0) return nullptr;
    }
    const Transform* at = collider.GetSceneObject()->GetTransform().Get();
    for (int step = 0; step < steps && at; ++step) at = at->Parent().Get();
    return at;
}

// The layer rides in the object's second user index, and as a bit in its broadphase proxy's filter group, so that
// a query can pass over a proxy of another layer without reading its object. The world never pairs objects up, so
// proxies take part in no pair (mask 0).
int PhysicsWorld::LayerOf(const btCollisionObject& object) {
    return object.getUserIndex2();
}

int PhysicsWorld::LayerBit(int layer) {
    return static_cast<int>(1u << (static_cast<uint32_t>(layer) & 31u));
}

int PhysicsWorld::State::SetLayer(Body& body, int layer, bool trigger) {
    // Most often they stand, as a collider that moved is taken again: the object is written only for a change.
    const int previous = body.Layer;
    if (previous != layer) {
        body.Layer = static_cast<int8_t>(layer);
        body.Object.setUserIndex2(layer);
    }
    if (!body.InWorld) return previous;
    if (body.ProxyLayer != layer || body.Trigger != trigger) {
        Broadphase.SetFilter(body.Object.getBroadphaseHandle(), PhysicsWorld::LayerBit(layer), trigger);
        body.ProxyLayer = static_cast<int8_t>(layer);
        body.Trigger = trigger;
    }
    return previous;
}

void PhysicsWorld::FetchAbout(Vector3 point) const {
    m_State.Broadphase.Fetch(point.x, point.z);
}

void PhysicsWorld::AabbTest(const btVector3& low, const btVector3& high, btBroadphaseAabbCallback& callback) {
    m_State.Broadphase.Interface().aabbTest(low, high, callback);
}

void PhysicsWorld::AabbTest(const btVector3& low, const btVector3& high, int32_t layerMask, bool triggers,
                            std::vector<GridBroadphase::Found>& found) {
    m_State.Broadphase.Gather(low, high, layerMask, triggers, found);
}

Solid PhysicsWorld::Describe(btCollisionObject& object) {
    return Describe(object.getWorldTransform(), *object.getCollisionShape());
}

Solid PhysicsWorld::Describe(const btTransform& pose, const btCollisionShape& shape) {
    Solid solid;
    for (int row = 0; row < 3; ++row) solid.Basis[row] = FromBullet(pose.getBasis().getRow(row));
    solid.Origin = FromBullet(pose.getOrigin());
    solid.Type = static_cast<int16_t>(shape.getShapeType());
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            solid.Size = FromBullet(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE: solid.Size.x = static_cast<const btSphereShape&>(shape).getRadius(); break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            solid.Size = {capsule.getRadius(), capsule.getHalfHeight(), 0};
            solid.UpAxis = static_cast<int16_t>(capsule.getUpAxis());
            break;
        }
        default: break;
    }
    return solid;
}

void PhysicsWorld::KeepCandidates(const Collider& collider, float reach, int32_t layerMask, bool triggers,
                                  std::span<const uint32_t> passOver) {
    uint32_t number = 0;
    if (!TryProxyNumber(collider, number)) return;
    // The box the world keeps for it, a little wider than its shape.
    btVector3 low;
    btVector3 high;
    m_State.Broadphase.BoxOf(number, low, high);
    const btVector3 widen(reach, reach, reach);
    m_State.Broadphase.Keep(low - widen, high + widen, layerMask, triggers, passOver);
}

void PhysicsWorld::ForgetCandidates() {
    m_State.Broadphase.Forget();
}

uint64_t PhysicsWorld::ChangeStamp(int32_t layerMask) {
    Sync();
    uint64_t stamp = 0;
    for (uint32_t layer = 0; layer < 32; ++layer) {
        if ((static_cast<uint32_t>(layerMask) >> layer & 1u) != 0) stamp += m_State.LayerChanges[layer];
    }
    return stamp;
}

btCollisionObject* PhysicsWorld::ObjectOf(const Collider& collider) {
    if (collider.m_Body < 0) return nullptr;
    Body& body = BodyOf(collider);
    return body.InWorld ? &body.Object : nullptr;
}

bool PhysicsWorld::TryProxyNumber(const Collider& collider, uint32_t& number) {
    if (collider.m_Body < 0) return false;
    const Body& body = BodyOf(collider);
    if (!body.InWorld) return false;
    number = body.Number;
    return true;
}

const btCollisionShape* PhysicsWorld::ShapeOf(const Collider& collider) {
    if (collider.m_Body < 0) return nullptr;
    const Body& body = BodyOf(collider);
    return body.InWorld ? body.Shape.get() : nullptr;
}

uint64_t PhysicsWorld::MembershipStamp() const {
    return m_State.Membership;
}

PhysicsWorld::Body& PhysicsWorld::BodyOf(const Collider& collider) {
    return *m_State.Bodies[static_cast<size_t>(collider.m_Body)];
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_Body >= 0) return;
    if (m_State.FreeBodies.empty()) {
        m_State.FreeBodies.push_back(static_cast<int32_t>(m_State.Bodies.size()));
        Body& made = *m_State.Bodies.emplace_back(std::make_unique<Body>());
        made.Layer = static_cast<int8_t>(made.Object.getUserIndex2());
        made.Static = made.Object.isStaticObject();
    }
    collider.m_Body = m_State.FreeBodies.back();
    m_State.FreeBodies.pop_back();
    Body& body = BodyOf(collider);
    body.Owner = &collider;
    body.Place = collider.GetTransform().Get();
    body.Upright = dynamic_cast<const CharacterController*>(&collider) != nullptr;
    body.Object.setUserPointer(&collider);
    body.ShapeChanged = true;
    body.Reported = false;
    m_Colliders.emplace_back(&collider);
    // It enters the world at the next query, so that code may add it and then give it its shape.
    m_State.ShapeChanges.push_back(collider.m_Body);
    collider.GetTransform()->AddPoseWatcher(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.m_Body < 0) return;
    Body& body = BodyOf(collider);
    if (body.InWorld) {
        m_State.World.removeCollisionObject(&body.Object);
        ++m_State.Membership;
        m_State.Touch(LayerOf(body.Object));
    }
    body.InWorld = false;
    body.Object.setCollisionShape(nullptr);
    body.Shape.reset();
    body.Triangles.reset();
    body.Owner = nullptr;
    body.Place = nullptr;
    m_State.FreeBodies.push_back(collider.m_Body);
    collider.m_Body = -1;
    RemoveFirst(m_Colliders, &collider);
    collider.GetTransform()->RemovePoseWatcher(collider);
}

void PhysicsWorld::MarkShapeChanged(Collider& collider) {
    if (collider.m_Body < 0) return;
    if (!std::exchange(BodyOf(collider).ShapeChanged, true)) m_State.ShapeChanges.push_back(collider.m_Body);
}

void PhysicsWorld::SyncOne(Collider& collider) {
    if (collider.m_Body >= 0) Update(BodyOf(collider));
}

void PhysicsWorld::Sync() {
    // Most queries come while nothing watched has moved since the last one: a flight's sweep, while the shots move.
    if (SceneObject::LayerStamp() == m_State.LayerStamp && MovedWatchedTransforms().empty() &&
        m_State.ShapeChanges.empty()) [[likely]]
        return;
    SyncChanges();
}

void PhysicsWorld::SyncChanges() {
    if (SceneObject::LayerStamp() != m_State.LayerStamp) return SyncAll();
    if (!MovedWatchedTransforms().empty()) {
        Transform::TakeMovedWatchers(m_State.Moved);
        for (const Ref<Component>& watcher : m_State.Moved) {
            const auto& collider = static_cast<const Collider&>(*watcher);
            if (collider.m_Body >= 0) Update(BodyOf(collider));
        }
        m_State.Moved.clear();
    }
    if (m_State.ShapeChanges.empty()) return;
    for (const int32_t index : m_State.ShapeChanges) {
        Body& body = *m_State.Bodies[static_cast<size_t>(index)];
        if (body.Owner && body.ShapeChanged) Update(body);
    }
    m_State.ShapeChanges.clear();
}

void PhysicsWorld::SyncAll() {
    // What moved is covered by the walk.
    Transform::TakeMovedWatchers(m_State.Moved);
    m_State.Moved.clear();
    m_State.ShapeChanges.clear();
    for (const auto& body : m_State.Bodies) {
        if (!body->Owner) continue;
        Update(*body);
        const int layer = body->Owner->Layer();
        const int previous = m_State.SetLayer(*body, layer, body->Owner->IsTrigger());
        if (previous != layer && body->InWorld) {
            m_State.Touch(previous);
            m_State.Touch(layer);
        }
    }
    m_State.LayerStamp = SceneObject::LayerStamp();
}

void PhysicsWorld::Update(Body& body) {
    static_assert(offsetof(Body, Object) == 112);
    Collider& collider = *body.Owner;
    const Transform& transform = *body.Place;
    const uint64_t stamp = transform.PoseStamp();
    if (!body.ShapeChanged && stamp == body.Stamp) return;
    body.Stamp = stamp;
    collider.m_SyncedStamp = stamp;

    const Vector3 scale = transform.WorldScale();
    Vector3 center;
    Quaternion rotation;
    PoseOf(collider, transform, body.Upright, center, rotation);
    const bool reshaped = body.ShapeChanged || scale != body.Scale;
    if (reshaped) [[unlikely]]
        Reshape(body, scale);

    // A move that leaves the world pose as it stood (a controller turned, as it keeps upright) changes nothing that
    // the world holds: its box, its record and the change stamps stay.
    const btTransform pose(ToBullet(Normalized(rotation)), ToBullet(center));
    const bool layersTaken = m_State.LayerStamp == SceneObject::LayerStamp();
    if (!reshaped && body.InWorld && layersTaken && StandsAsSet(body.Object, pose)) return;
    const bool sound = body.Shape && IsFinite(center) && IsFinite(rotation);
    if (!sound) [[unlikely]]
        return LeaveUnsound(body);
    body.Reported = false;
    // The object holds the shape already while it is in the world and the shape stands.
    if (reshaped || !body.InWorld) body.Object.setCollisionShape(body.Shape.get());
    // In place: `setWorldTransform` also counts a revision, for Bullet's dynamics, on a line of the object that
    // nothing else here reads.
    body.Object.getWorldTransform() = pose;
    // While no scene object has changed its layer since they were all taken, a body in the world holds its layer.
    const int layer = body.InWorld && layersTaken ? body.Layer : collider.Layer();
    if (!body.InWorld) [[unlikely]]
        Join(body, layer);
    m_State.Touch(m_State.SetLayer(body, layer, collider.IsTrigger()));
    m_State.Touch(layer);
    TakeBox(body, pose);
    const uint32_t number = body.Number;
    if (number >= m_Solids.size()) [[unlikely]]
        MakeRoomFor(number);
    m_Solids[number] = Describe(pose, *body.Shape);
    m_Objects[number] = &body.Object;
}

void PhysicsWorld::Reshape(Body& body, Vector3 scale) {
    const Collider& collider = *body.Owner;
    body.Object.setCollisionShape(nullptr);
    body.Shape.reset();
    body.Triangles.reset();
    if (collider.Shape() == ColliderShape::Mesh) {
        body.Triangles = MakeTriangles(static_cast<const MeshCollider&>(collider), scale);
        if (body.Triangles) body.Shape = std::make_unique<btBvhTriangleMeshShape>(body.Triangles.get(), true);
    } else {
        body.Shape = MakePrimitive(collider, scale);
    }
    body.Scale = scale;
    body.ShapeChanged = false;
}

void PhysicsWorld::LeaveUnsound(Body& body) {
    if (body.InWorld) {
        m_State.World.removeCollisionObject(&body.Object);
        ++m_State.Membership;
        m_State.Touch(LayerOf(body.Object));
    }
    body.InWorld = false;
    if (!std::exchange(body.Reported, true)) {
        const Collider& collider = *body.Owner;
        Log::Error(Concat("[Physics] ", collider.TypeName(), " on '", collider.GetSceneObject()->Path(),
                          "' has a degenerate shape or pose, so nothing collides with it"));
    }
}

void PhysicsWorld::Join(Body& body, int layer) {
    body.InWorld = true;
    m_State.World.addCollisionObject(&body.Object, LayerBit(layer), 0);
    ++m_State.Membership;
    // As a new proxy stands.
    body.Number = GridBroadphase::NumberOf(body.Object.getBroadphaseHandle());
    body.ProxyLayer = static_cast<int8_t>(layer);
    body.Trigger = false;
}

void PhysicsWorld::MakeRoomFor(uint32_t number) {
    m_Solids.resize(number + 1);
    m_Objects.resize(number + 1);
}

void PhysicsWorld::TakeBox(Body& body, const btTransform& pose) {
    // Bullet's `updateSingleAabb`, from what the body keeps: the shape's box widened by the contact threshold, which
    // queries on the exact border of a shape need. A box too large for a moving object is Bullet's to refuse.
    btVector3 low;
    btVector3 high;
    body.Shape->getAabb(pose, low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    if (!body.Static && (high - low).length2() >= btScalar(1e12)) return m_State.World.updateSingleAabb(&body.Object);
    m_State.Broadphase.MoveBox(body.Number, low, high);
}

} // namespace engine
