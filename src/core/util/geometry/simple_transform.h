#pragma once

#include "engine/base/ray_2d.h"
#include "engine/base/ref.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

/// A position and a rotation that belong to no scene object. A missing argument leaves a record as it was, or gives
/// the default one.
class SimpleTransform : public virtual Object {
    QUOR_TYPE(SimpleTransform);

public:
    SimpleTransform() = default;
    SimpleTransform(Vector3 pos, Quaternion rot) : mPosition(pos), mRotation(rot) {}
    /// These two take the world pose.
    explicit SimpleTransform(const Ref<engine::Transform>& transform);
    explicit SimpleTransform(const Ref<engine::SceneObject>& object);
    explicit SimpleTransform(const Ref<SimpleTransform>& copy) { Copy(copy); }

    Vector3 GetPosition() const { return mPosition; }
    void SetPosition(Vector3 position) { mPosition = position; }
    Quaternion GetRotation() const { return mRotation; }
    void SetRotation(Quaternion rotation) { mRotation = rotation; }
    Vector3 GetForward() const { return mRotation * engine::Axis::Forward; }
    Vector3 GetUp() const { return mRotation * engine::Axis::Up; }
    Vector3 GetRight() const { return mRotation * engine::Axis::Right; }

    void Copy(const Ref<SimpleTransform>& copy);
    void Set(Vector3 pos, Quaternion rot);
    void Translate(Vector3 offset) { mPosition += offset; }
    void Rotate(Quaternion offset) { mRotation = mRotation * offset; }
    /// Writes this pose into the transform, as its world pose.
    void SetTransform(const Ref<engine::Transform>& transform) const;
    /// Moves the other record out of this frame. The rotations compose the other way round than in `LocalToGlobal`.
    void Apply(const Ref<SimpleTransform>& transform) const;
    /// Draws nothing.
    void DebugDraw(float scale, float duration) const {}

    static Ref<SimpleTransform> LocalToGlobal(const Ref<SimpleTransform>& local, const Ref<SimpleTransform>& parent);
    static Ref<SimpleTransform> GlobalToLocal(const Ref<SimpleTransform>& child, const Ref<SimpleTransform>& parent);
    static Ref<SimpleTransform> Lerp(const Ref<SimpleTransform>& from, const Ref<SimpleTransform>& to, float delta);
    /// Mirrors the record itself across a line on the ground, and returns it.
    static Ref<SimpleTransform> Reflect2D(const Ref<SimpleTransform>& orientation, const engine::Ray2D& mirror);
    static Ref<SimpleTransform> Reflect3D(const Ref<SimpleTransform>& orientation, Vector3 planePoint,
                                          Vector3 planeNormal);
    /// Keeps two mirrored axes, and rebuilds the one whose tip lies farthest from the plane.
    static Ref<SimpleTransform> FudgedReflect3D(const Ref<SimpleTransform>& orientation, Vector3 planePoint,
                                                Vector3 planeNormal);

private:
    Vector3 mPosition;
    Quaternion mRotation;
};
