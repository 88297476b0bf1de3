#pragma once

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/reflect/marks.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Collider;
class Mesh;

/// The components of a collider's scene object that implement this hear when another collider enters or leaves one
/// of its trigger volumes, or when it enters or leaves a trigger volume itself. Each pair is told once, in the physics
/// phase of the frame (after the fixed steps): an exit comes also when the other side was disabled or destroyed, and
/// then `other` tests false.
class ITriggerListener : public virtual Object {
public:
    virtual void OnTriggerEnter(const Ref<Collider>& other) {}
    virtual void OnTriggerExit(const Ref<Collider>& other) {}
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// A shape that queries, triggers and character controllers see while it is enabled. It follows the world pose of its
/// transform, scale included, and lies on its scene object's layer. A degenerate shape (a size that is not positive,
/// a position that is not finite) is left out of the world with one logged error until it is mended.
///
/// Colliders may be added, changed, disabled and destroyed at any time, also from inside a physics callback; a query
/// sees the state of the moment. Fields read into a collider in the world (its centre, size or trigger flag) count as
/// set through their setters.
class Collider : public Behaviour, public ISerializationCallbacks {
    QUOR_TYPE(Collider);

public:
    virtual ColliderShape Shape() const = 0;

    /// In the transform's local space.
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center);
    /// A trigger volume reports what enters it, and blocks no character controller.
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    int Layer() const;

    /// True while it is in the world: enabled, active and with a sound shape.
    bool IsInWorld() const;
    /// The world box around it; empty while it is not in the world.
    Bounds GetBounds() const;
    /// The transform `steps` parents above its own (its own at 0), null past the root. While it is enabled, from what
    /// the collision world keeps of its parents, brought up to date as for a query: a collider that a query has just
    /// met answers without a walk up them.
    const Transform* Above(int steps) const;
    /// The world position of its centre.
    virtual Vector3 WorldCenter() const;
    /// Its orientation in the world.
    virtual Quaternion WorldRotation() const;

    /// The same news as `ITriggerListener`, for listeners on other objects.
    Event<const Ref<Collider>&> TriggerEntered;
    Event<const Ref<Collider>&> TriggerExited;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterDeserialize() override;
    /// Every setter of the shape, and of the trigger flag, calls this.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;

    Vector3 m_Center;
    bool m_IsTrigger = false;
    /// Its place in the world while it is there, else -1.
    int32_t m_Body = -1;
    /// The pose stamp of its transform as the world last took it: it moves with any change of the parents above.
    uint64_t m_SyncedStamp = 0;
    // Its transform and those above it, nearest first, as they stood at `m_ChainStamp`: a filter that passes over what
    // lies below an object asks them of every floor, wall and neighbour that a move touches, and the walk up would
    // read each parent. `m_ChainLength` is -1 for a chain longer than the kept part.
    static constexpr int KeptChain = 6;
    mutable uint64_t m_ChainStamp = ~uint64_t{0};
    mutable const Transform* m_Chain[KeptChain]{};
    mutable int32_t m_ChainLength = 0;
};

/// A box, `Size` wide on each local axis.
class BoxCollider : public Collider {
    QUOR_TYPE(BoxCollider);

public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size);

private:
    Vector3 m_Size{1.0f};
};

class SphereCollider : public Collider {
    QUOR_TYPE(SphereCollider);

public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

private:
    float m_Radius = 0.5f;
};

/// A capsule along the local y axis, `Height` tall from end to end; one shorter than its diameter is a sphere.
class CapsuleCollider : public Collider {
    QUOR_TYPE(CapsuleCollider);

public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
};

/// The triangles of a mesh, both faces solid to rays. It takes its copy of them when it enters the world or is given a
/// mesh. It cannot be a trigger, and two meshes never touch.
class MeshCollider : public Collider {
    QUOR_TYPE(MeshCollider);

public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    const Ref<Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(Ref<Mesh> mesh);

private:
    Ref<Mesh> m_Mesh;
};

} // namespace engine
