/*
 * Carries each change of a collider into the physics world, and answers from that world where the
 * collider stands. Setters store the value and mark the shape changed; enabling and disabling add
 * the collider to the world and remove it. Whatever reads the world's state calls `Sync` first, so
 * that the answer takes in changes made just before. The registrations at the end list the fields
 * open to reflection.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/gfx/mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_news.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {

void Collider::SetCenter(Vector3 center) {
    // `std::exchange` hands back the old value, so setting an equal centre marks nothing.
    if (std::exchange(m_Center, center) != center) MarkShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    // What the world found on this layer with or without triggers changes with it.
    if (std::exchange(m_IsTrigger, trigger) != trigger) MarkShapeChanged();
}

int Collider::Layer() const {
    return GetSceneObject()->Layer();
}

const Transform* Collider::Above(int steps) const {
    auto& world = PhysicsWorld::Get();
    world.Sync();
    return world.Above(*this, steps);
}

bool Collider::IsInWorld() const {
    auto& world = PhysicsWorld::Get();
    world.Sync();
    return world.ObjectOf(*this) != nullptr;
}

Bounds Collider::GetBounds() const {
    auto& world = PhysicsWorld::Get();
    world.Sync();
    const btCollisionObject* object = world.ObjectOf(*this);
    // Not in the world: an empty box, before the shape is touched.
    if (!object) return {};
    btVector3 min;
    btVector3 max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

Vector3 Collider::WorldCenter() const {
    // Takes the transform's scale and rotation into the offset; `CharacterController` overrides
    // this, as it does not turn.
    return GetTransform()->TransformPoint(m_Center);
}

Quaternion Collider::WorldRotation() const {
    return GetTransform()->Rotation();
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::OnAfterDeserialize() {
    // The fields were written without their setters: what the world holds is taken again.
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    PhysicsWorld::Get().MarkShapeChanged(*this);
    NoteColliderShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    if (std::exchange(m_Size, size) != size) MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (std::exchange(m_Radius, radius) != radius) MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (std::exchange(m_Radius, radius) != radius) MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (std::exchange(m_Height, height) != height) MarkShapeChanged();
}

void MeshCollider::SetMesh(Ref<Mesh> mesh) {
    // Not compared with the old mesh: giving the same one again still marks the shape, so its
    // triangles can be copied afresh.
    m_Mesh = std::move(mesh);
    MarkShapeChanged();
}

} // namespace engine

QUOR_ENUM(engine::ColliderShape, Box, Sphere, Capsule, Mesh);

// `m_Body`, the stamps and the kept chain stay unlisted, as they only describe the collider's
// present place in a running world.
QUOR_REGISTER(engine::Collider) {
    type.Abstract();
    QUOR_FIELDS(m_Center, m_IsTrigger);
}

QUOR_REGISTER(engine::BoxCollider) {
    QUOR_FIELDS(m_Size);
}

QUOR_REGISTER(engine::SphereCollider) {
    QUOR_FIELDS(m_Radius);
}

QUOR_REGISTER(engine::CapsuleCollider) {
    QUOR_FIELDS(m_Radius, m_Height);
}

QUOR_REGISTER(engine::MeshCollider) {
    QUOR_FIELDS(m_Mesh);
}
