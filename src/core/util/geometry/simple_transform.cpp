/*
 * Keeps a position with a rotation, carries the pair between local and global space, blends it and
 * mirrors it. `LocalToGlobal`, `GlobalToLocal`, `Lerp` and the two 3D reflections return a new
 * object and leave their arguments alone. `Apply` and `Reflect2D` instead write into the object
 * they are given, so a caller that still needs the old values must copy them first. The
 * reflections use the mirror helpers below for positions and differ in how they find the rotation.
 */
#include "core/util/geometry/simple_transform.h"

#include "core/util/geometry/geometry_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace Util = Core::Util;
using engine::Cross;
using engine::Normalized;
using engine::Reflect;

QUOR_REGISTER(SimpleTransform) {
    QUOR_FIELDS(mPosition, mRotation);
}

namespace {

// Mirrors across a line seen from above and keeps the height: across the x axis, (2, 3) on the
// ground becomes (2, -3). A point on the line stays as it is.
Vector3 MirrorOnGround(Vector3 point, const engine::Ray2D& mirror) {
    const Vector2 ground = Util::Vector3To2(point);
    const Vector2 foot = Util::ProjectOntoRay2D(ground, mirror);
    return engine::Distance(ground, foot) > Util::EPSILON ? Util::Vector2To3(foot + (foot - ground), point.y) : point;
}

Vector3 MirrorInPlane(Vector3 point, const engine::Plane& plane) {
    // The distance is signed, so this works from either side: a point 2 above a floor ends 2 below
    // it.
    return point - plane.Normal * (2 * plane.GetDistanceToPoint(point));
}

} // namespace

// Null leaves the fields at their initial values.
SimpleTransform::SimpleTransform(const Ref<engine::Transform>& transform) {
    if (transform) Set(transform->Position(), transform->Rotation());
}

SimpleTransform::SimpleTransform(const Ref<engine::SceneObject>& object) {
    if (object) Set(object->GetTransform()->Position(), object->GetTransform()->Rotation());
}

void SimpleTransform::Copy(const Ref<SimpleTransform>& copy) {
    if (copy) Set(copy->mPosition, copy->mRotation);
}

void SimpleTransform::Set(Vector3 pos, Quaternion rot) {
    mPosition = pos;
    mRotation = rot;
}

void SimpleTransform::SetTransform(const Ref<engine::Transform>& transform) const {
    if (transform) transform->SetPositionAndRotation(mPosition, mRotation);
}

void SimpleTransform::Apply(const Ref<SimpleTransform>& transform) const {
    if (transform) transform->Set(mRotation * transform->mPosition + mPosition, transform->mRotation * mRotation);
}

// Turns the local position by the parent's rotation before adding the parent's position. With a
// parent at (10, 0, 0), turned half round about y, a local (1, 0, 0) becomes (9, 0, 0). A missing
// argument gives a default transform, not null.
Ref<SimpleTransform> SimpleTransform::LocalToGlobal(const Ref<SimpleTransform>& local,
                                                    const Ref<SimpleTransform>& parent) {
    if (!local || !parent) return New<SimpleTransform>();
    return New<SimpleTransform>(parent->mRotation * local->mPosition + parent->mPosition,
                                parent->mRotation * local->mRotation);
}

Ref<SimpleTransform> SimpleTransform::GlobalToLocal(const Ref<SimpleTransform>& child,
                                                    const Ref<SimpleTransform>& parent) {
    if (!child || !parent) return New<SimpleTransform>();
    const Quaternion inverse = engine::Inverse(parent->mRotation);
    // Undoes `LocalToGlobal` in reverse order, so the parent's position has to come off before the
    // inverse turn.
    return New<SimpleTransform>(inverse * (child->mPosition - parent->mPosition), inverse * child->mRotation);
}

// Unlike the conversions above, this needs both arguments to be present.
Ref<SimpleTransform> SimpleTransform::Lerp(const Ref<SimpleTransform>& from, const Ref<SimpleTransform>& to,
                                           float delta) {
    return New<SimpleTransform>(engine::Lerp(from->mPosition, to->mPosition, delta),
                                engine::Lerp(from->mRotation, to->mRotation, delta));
}

Ref<SimpleTransform> SimpleTransform::Reflect2D(const Ref<SimpleTransform>& orientation, const engine::Ray2D& mirror) {
    const Vector3 position = MirrorOnGround(orientation->mPosition, mirror);
    // A second point, one step ahead, is mirrored as well, and the new heading runs between the
    // two images. Any roll of the old rotation is lost, as only the heading is passed on.
    const Vector3 ahead = MirrorOnGround(orientation->mPosition + orientation->GetForward(), mirror);
    orientation->Set(position, Util::SafeLookRotation(ahead - position));
    return orientation;
}

Ref<SimpleTransform> SimpleTransform::Reflect3D(const Ref<SimpleTransform>& orientation, Vector3 planePoint,
                                                Vector3 planeNormal) {
    const engine::Plane plane(planeNormal, planePoint);
    const Quaternion turn = orientation->mRotation;
    // The opposite angle about the mirrored axis.
    const Quaternion mirrored(turn.w, -Reflect(Vector3(turn.x, turn.y, turn.z), plane.Normal));
    // In a level mirror a turn about the vertical axis stays the same, while a turn about a
    // horizontal axis is reversed.
    return New<SimpleTransform>(MirrorInPlane(orientation->mPosition, plane), mirrored);
}

// Mirroring all three axes flips their handedness, which no rotation can express. One axis is
// therefore given up: the one whose tip lies farthest from the plane. An upright object 2 above a
// floor has tips at 2, 2 and 3, so its up axis is rebuilt and it stays upright below the floor.
Ref<SimpleTransform> SimpleTransform::FudgedReflect3D(const Ref<SimpleTransform>& orientation, Vector3 planePoint,
                                                      Vector3 planeNormal) {
    const engine::Plane plane(planeNormal, planePoint);
    const auto tipDistance = [&](Vector3 axis) {
        return std::abs(plane.GetDistanceToPoint(orientation->mPosition + axis));
    };
    const float forwardTip = tipDistance(orientation->GetForward());
    const float rightTip = tipDistance(orientation->GetRight());
    const float upTip = tipDistance(orientation->GetUp());

    const Vector3 right = Reflect(orientation->GetRight(), plane.Normal);
    Vector3 forward = Reflect(orientation->GetForward(), plane.Normal);
    Vector3 up = Reflect(orientation->GetUp(), plane.Normal);
    // On a tie, right goes before the other two, and forward before up. Giving up right needs no
    // branch, since the look rotation takes only forward and up.
    if (forwardTip > rightTip && forwardTip >= upTip) {
        forward = Normalized(Cross(right, up));
    } else if (upTip > rightTip) {
        up = Normalized(Cross(forward, right));
    }
    return New<SimpleTransform>(MirrorInPlane(orientation->mPosition, plane), Util::SafeLookRotation(forward, up));
}
