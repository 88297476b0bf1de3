/*
 * Draws the outlines of colliders from the Bullet shapes that the collision world holds, not from
 * the components' own settings. A draw syncs the world, looks up the collider's object and picks a
 * routine by its shape type. Those routines work in the shape's own space, and `Pen` takes each
 * segment through the object's pose on its way to the debug lines. The scale is already in the
 * shape's sizes, so the pose adds only rotation and position.
 */
#include "engine/physics/physics_debug.h"

#include <btBulletCollisionCommon.h>

#include "engine/gfx/debug_lines.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::PhysicsDebug {
namespace {

constexpr int CircleSegments = 16;

// Holds the pose by reference, so it must not outlive the collision object it was made from; here
// it lives for one draw call.
struct Pen {
    const btTransform& Pose;
    Color Tint;
    float Duration;

    void Line(Vector3 from, Vector3 to) const {
        DebugLines::Draw(FromBullet(Pose * ToBullet(from)), FromBullet(Pose * ToBullet(to)), Tint, Duration);
    }

    /// Around `center`, in the plane of the two axes.
    void Circle(Vector3 center, Vector3 axis1, Vector3 axis2, float radius) const {
        // Each chord ends at the angle where the next begins, 22.5 degrees on, and the last ends
        // at a full turn, which closes the circle.
        for (int i = 0; i < CircleSegments; ++i) {
            const float a = 2 * Pi * static_cast<float>(i) / CircleSegments;
            const float b = 2 * Pi * static_cast<float>(i + 1) / CircleSegments;
            Line(center + (axis1 * std::cos(a) + axis2 * std::sin(a)) * radius,
                 center + (axis1 * std::cos(b) + axis2 * std::sin(b)) * radius);
        }
    }
};

// Four parallel edges for each axis make the twelve: with `axis` 1, `u` is 2 and `v` is 0, so
// lines run along y at the four sign pairs of z and x.
void DrawBox(const Pen& pen, Vector3 half) {
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float su : {-1.0f, 1.0f}) {
            for (const float sv : {-1.0f, 1.0f}) {
                Vector3 from;
                from[axis] = -half[axis];
                from[u] = su * half[u];
                from[v] = sv * half[v];
                Vector3 to = from;
                to[axis] = half[axis];
                pen.Line(from, to);
            }
        }
    }
}

// `halfSegment` reaches from the middle to the centre of an end sphere, without the cap: height 2
// and radius 0.5 give 0.5, and the caps then end at 1. A sphere passes 0, which puts both ends at
// its centre.
void DrawCapsule(const Pen& pen, float radius, float halfSegment) {
    for (const float end : {-halfSegment, halfSegment}) {
        const Vector3 center(0, end, 0);
        pen.Circle(center, Axis::Right, Axis::Forward, radius);
        pen.Circle(center, Axis::Right, Axis::Up, radius);
        pen.Circle(center, Axis::Forward, Axis::Up, radius);
    }
    for (const Vector3& side : {Axis::Right, Axis::Left, Axis::Forward, Axis::Back})
        pen.Line(side * radius + Axis::Down * halfSegment, side * radius + Axis::Up * halfSegment);
}

void DrawTriangles(const Pen& pen, const btBvhTriangleMeshShape& shape) {
    struct Edges : btTriangleCallback {
        explicit Edges(const Pen& pen) : Drawing(pen) {}
        void processTriangle(btVector3* corners, int, int) override {
            for (int i = 0; i < 3; ++i) Drawing.Line(FromBullet(corners[i]), FromBullet(corners[(i + 1) % 3]));
        }
        const Pen& Drawing;
    } edges(pen);
    // The box is in the mesh's own space, and triangles beyond it are not visited.
    const btVector3 reach(1e6f, 1e6f, 1e6f);
    shape.processAllTriangles(&edges, -reach, reach);
}

} // namespace

void DrawCollider(const Collider& collider, Color color, float duration) {
    auto& world = PhysicsWorld::Get();
    // Takes in pending moves and shape changes first, so that the object found below has its
    // present pose and shape.
    world.Sync();
    const btCollisionObject* object = world.ObjectOf(collider);
    if (!object) return;
    const btCollisionShape& shape = *object->getCollisionShape();
    const Pen pen{object->getWorldTransform(), color, duration};
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            DrawBox(pen, FromBullet(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
            break;
        case SPHERE_SHAPE_PROXYTYPE: DrawCapsule(pen, static_cast<const btSphereShape&>(shape).getRadius(), 0); break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            DrawCapsule(pen, capsule.getRadius(), capsule.getHalfHeight());
            break;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
            DrawTriangles(pen, static_cast<const btBvhTriangleMeshShape&>(shape));
            break;
        default: break;
    }
}

void DrawColliders(Color color, Color triggerColor, float duration) {
    const auto& colliders = PhysicsWorld::Get().Colliders();
    for (size_t i = 0; i < colliders.size(); ++i)
        DrawCollider(*colliders[i], colliders[i]->IsTrigger() ? triggerColor : color, duration);
}

} // namespace engine::PhysicsDebug
