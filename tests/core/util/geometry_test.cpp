/*
 * Checks vector, arc, ray, circle and transform helpers against points worked out by hand, and the
 * ground search against colliders in a physics scene. Many cases use degenerate input, for which
 * the helpers answer with false, an empty list or a fallback value. Where order matters, as with
 * the points of a circle, the expected lists fix it.
 */
#include "core/util/geometry/geometry_util.h"
#include "core/util/geometry/simple_transform.h"
#include "support/near.h"
#include "support/physics_test.h"

namespace {

using namespace Core::Util;
using engine::Euler;
using engine::Ray;
using engine::Ray2D;
using test::Near;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(VectorUtil, NormalisesOnlyWhatHasALength) {
    Vector3 tiny(0, 0, 0.000001f);
    // Too short to normalise: the vector stays as it is and EPSILON is returned for its length.
    EXPECT_EQ(Normalize(tiny), EPSILON);
    EXPECT_EQ(tiny.z, 0.000001f);
    Vector3 tilted(3, 9, 4);
    EXPECT_EQ(NormalizeXZ(tilted), 5);
    EXPECT_THAT(tilted, Near(Vector3(0.6f, 0, 0.8f)));
}

TEST(VectorUtil, TurnsKeepTheirSense) {
    EXPECT_THAT(RotateXZ({1, 7, 0}, engine::Pi / 2), Near(Vector3(0, 7, 1)));
    // The sign is the reverse of the usual x1·y2 − y1·x2, which gives 1 here.
    EXPECT_EQ(Cross2({1, 0}, {0, 1}), -1);
    EXPECT_THAT(XZRotation(Euler(20, 130, 40)), Near(Euler(0, 130, 0)));
    EXPECT_EQ(XZLookRotation({0, 1, 0}), Quaternion());
    float angle;
    Vector3 axis;
    AngleAxis({1, 0, 0}, {0, 1, 0}, angle, axis);
    EXPECT_THAT(Vector4(axis, angle), Near(Vector4(0, 0, 1, 90)));
    // Opposite vectors have a cross product of zero and so no axis of their own; the y axis is the
    // fallback.
    AngleAxis({1, 0, 0}, {-1, 0, 0}, angle, axis);
    EXPECT_EQ(Vector4(axis, angle), Vector4(0, 1, 0, 180));
}

TEST(Geometry, ArcsBulgeUpwardsInEitherDirection) {
    const Vector3 near(0), far(10, 0, 0), top(5, 2.5f, 0);
    // A parabola that leaves at 45° over a distance of 10 peaks at 10 × tan 45° / 4 = 2.5.
    EXPECT_THAT(LerpArc1(near, far, 45, 0.5f), Near(top));
    EXPECT_THAT(LerpArc1(far, near, 45, 0.5f), Near(top));
    EXPECT_THAT(LerpArc2(near, far, 0.5f, 0.5f), Near(top));
    EXPECT_THAT(LerpArc2(near, far, 0.5f, 2), Near(far));
    EXPECT_THAT(Lerp2DArc4({10, 0}, {0, 0}, 0.5f, 0.5f, 0.5f), Near(Vector2(top)));
    EXPECT_THAT(Lerp2DArc4({0, 10}, {0, 0}, 0.5f, 0.5f, 0.5f), Near(Vector2(2.5f, 5)));
}

TEST(Geometry, DegenerateInputGivesNoNaN) {
    // Neither a vertical line nor an angle of 90° has a usable slope, so both fall back to a
    // straight line.
    EXPECT_THAT(LerpArc1({}, {0, 4, 0}, 45, 0.5f), Near(Vector3(0, 2, 0)));
    EXPECT_THAT(LerpArc1({}, {4, 0, 0}, 90, 0.5f), Near(Vector3(2, 0, 0)));
    Vector3 point;
    EXPECT_FALSE(RayRayIntersection(point, Ray({}, {1, 0, 0}), Ray({0, 1, 0}, {1, 0, 0})));
    EXPECT_EQ(point, Vector3());
    const Circle2D circle({1, 1}, 2);
    EXPECT_THAT(circle.Intersection(circle), IsEmpty());
    EXPECT_THAT(circle.Intersection(Ray2D({}, {})), IsEmpty());
    // A step of 0 would never reach the end, so the arc stops at 10,000 points.
    EXPECT_EQ(circle.GetArc({3, 1}, {-1, 1}, 0).size(), 10'000u);
    EXPECT_EQ(RayToGround(Ray({1, 2, 3}, {1, 0, 0})), Vector3());
}

TEST(Geometry, RaysMeet) {
    Vector2 flat;
    EXPECT_TRUE(RayRayIntersection2D(flat, Ray2D({}, {1, 0}), Ray2D({5, -5}, {0, 1})));
    EXPECT_FALSE(RayRayIntersection2D(flat, Ray2D({}, {-1, 0}), Ray2D({5, -5}, {0, 1})));
    EXPECT_THAT(flat, Near(Vector2(5, 0)));
    Vector3 point;
    EXPECT_FALSE(RayRayIntersection(point, Ray({}, {1, 0, 0}), Ray({5, 1, 1}, {0, 0, 1})));
    // This ray counts as a full line: the meeting point at z = 0 lies behind its start at z = 1.
    EXPECT_TRUE(RayRayIntersection(point, Ray({}, {1, 0, 0}), Ray({5, 0, 1}, {0, 0, 1})));
    EXPECT_THAT(point, Near(Vector3(5, 0, 0)));
    EXPECT_THAT(RayToGround(Ray({0, 10, 0}, {1, 1, 0})), Near(Vector3(-10, 0, 0)));
}

TEST(Geometry, CirclesGiveTheirPointsInOrder) {
    const Circle2D unit({}, 1);
    EXPECT_THAT(unit.Intersection(Ray2D({3, 0}, {1, 0})), ElementsAre(Near(Vector2(1, 0)), Near(Vector2(-1, 0))));
    EXPECT_THAT(unit.Intersection(Ray2D({}, {0, 1})), ElementsAre(Near(Vector2(0, 1))));
    // The tangent points lie at x = r²/d = 1/2 and y = ±√(1 − 1/4) = ±0.866, the lower one first.
    EXPECT_THAT(TangetPoints(unit, {2, 0}), ElementsAre(Near(Vector2(0.5f, -0.866f)), Near(Vector2(0.5f, 0.866f))));
    EXPECT_THAT(TangetPoints(unit, {0.5f, 0}), IsEmpty());
    EXPECT_LT(unit.GetArc({5, 0}, {-1, 0}, 0.5f)[1].y, 0);

    const Circle2D big({4, 0}, 3);
    EXPECT_THAT(unit.Intersection(big), ElementsAre(Near(Vector2(1, 0))));
    Vector2 inner, outer;
    // With radii 1 and 3, the centres split the line from 0 to 4 inside at 4 × 1/4 = 1 and outside
    // at 4 × 1/(1 − 3) = -2. Equal radii give no outer centre.
    InternalHomotheticCenter(unit, big, inner);
    ExternalHomotheticCenter(unit, big, outer);
    EXPECT_THAT(Vector4(inner, outer), Near(Vector4(1, 0, -2, 0)));
    EXPECT_FALSE(ExternalHomotheticCenter(big, big, outer));
}

TEST(SimpleTransform, ComposesAndMirrors) {
    const auto pose = New<SimpleTransform>(Vector3(2, 1, 0), Euler(0, 30, 0));
    const auto parent = New<SimpleTransform>(Vector3(5, 6, 7), Euler(40, 50, 60));
    const auto back = SimpleTransform::GlobalToLocal(SimpleTransform::LocalToGlobal(pose, parent), parent);
    EXPECT_THAT(back->GetPosition(), Near(pose->GetPosition()));
    EXPECT_THAT(back->GetRotation(), Near(pose->GetRotation()));

    // The normal of length 3 shows that it need not be normalised. Mirroring across x = 0 flips x
    // and the yaw.
    for (const auto& mirrored :
         {SimpleTransform::Reflect3D(pose, {}, {3, 0, 0}), SimpleTransform::FudgedReflect3D(pose, {}, {3, 0, 0}),
          SimpleTransform::Reflect2D(back, Ray2D({}, {0, 1}))}) {
        EXPECT_THAT(mirrored->GetPosition(), Near(Vector3(-2, 1, 0)));
        EXPECT_THAT(mirrored->GetRotation(), Near(Euler(0, -30, 0)));
    }
}

} // namespace

namespace {

class FindGroundTest : public PhysicsTest {};

TEST_F(FindGroundTest, FindsTheHighestColliderBelowOnTheMaskOrKeepsThePosition) {
    // The floor's top is at -0.5 + 0.5 = 0 and the crate's at 1, on another layer, so the mask
    // decides which one is found at x = 3.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 27);
    Box("Crate", {3, 0.5f, 0}, {1, 1, 1}, 9);
    EXPECT_THAT(Core::Util::FindGround({0, 2, 0}, engine::Axis::Up, 1 << 27), test::Near(Vector3(0, 0, 0)));
    EXPECT_THAT(Core::Util::FindGround({3, 2, 0}, engine::Axis::Up, -1), test::Near(Vector3(3, 1, 0)));
    EXPECT_THAT(Core::Util::FindGround({3, 2, 0}, engine::Axis::Up, 1 << 27), test::Near(Vector3(3, 0, 0)));
    // Up is a length too: from 0.5 below the floor's top, a reach of 1 finds it.
    EXPECT_THAT(Core::Util::FindGround({0, -0.5f, 0}, engine::Axis::Up, 1 << 27), test::Near(Vector3(0, 0, 0)));
    // The floor reaches only to x = 5, so nothing lies below and the position comes back
    // unchanged.
    EXPECT_THAT(Core::Util::FindGround({20, 2, 0}, engine::Axis::Up, -1), test::Near(Vector3(20, 2, 0)));
}

} // namespace
