/*
 * Checks the math types against worked values, at their limits and, where speed matters, bit for
 * bit against a plainer way to the same result. Rotations, rays, colours and curves are compared
 * with values that can be found by hand, within a tolerance where rounding enters. The vector
 * lanes and the TRS matrix are held to glm's exact bits, and two-key curves to curves with more
 * keys. Random numbers must replay from a saved state.
 */
#include "engine/base/math.h"

#include <bit>
#include <limits>
#include <set>

#include "engine/base/curve.h"
#include "engine/base/exception.h"
#include "engine/base/lanes.h"
#include "engine/base/random.h"
#include "support/near.h"

namespace engine {
namespace {

using test::Near;

TEST(Math, RotationsAreLeftHanded) {
    // A positive turn about the up axis takes forward to the right, and one about the right axis
    // takes it down.
    EXPECT_THAT(Euler(0, 90, 0) * Axis::Forward, Near(Axis::Right));
    EXPECT_THAT(Euler(90, 0, 0) * Axis::Forward, Near(Axis::Down));
    // The direction drops by the square root of 2 over a horizontal distance of the same length,
    // so the pitch is 45 degrees, as is the yaw.
    EXPECT_THAT(LookRotation({1, -std::sqrt(2.0f), 1}), Near(Euler(45, 45, 0)));
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90, 1e-3);
    EXPECT_THAT(EulerAngles(Euler(-30, 200, 45)), Near(Vector3(330, 200, 45)));
    // At a pitch of 90 degrees either way, yaw and roll turn about the same axis, and a pitch of
    // 120 has another triple for the same rotation. The angles may therefore come back different,
    // so the rotations are compared instead.
    for (const Vector3& angles : {Vector3(90, 30, 10), Vector3(-90, 30, 10), Vector3(120, 10, 300)}) {
        EXPECT_THAT(Euler(EulerAngles(Euler(angles))), Near(Euler(angles)));
    }
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 0, 0).
    EXPECT_THAT(MultiplyPoint(TRS({1, 0, 0}, Euler(0, 90, 0), Vector3(2)), Axis::Forward), Near(Vector3(3, 0, 0)));
}

TEST(Math, DegenerateDirectionsGiveUsableResults) {
    EXPECT_EQ(Normalized(Vector3()), Vector3());
    EXPECT_EQ(LookRotation({}), Quaternion());
    // Looking along up leaves no sideways direction to derive, and opposite vectors leave the
    // turning axis open; both must still give a rotation that reaches the target.
    EXPECT_THAT(LookRotation(Axis::Up) * Axis::Forward, Near(Axis::Up));
    EXPECT_THAT(FromToRotation(Axis::Up, Axis::Down) * Axis::Up, Near(Axis::Down));
    // The short way from 350 to 10 degrees passes through 0, not 180.
    EXPECT_THAT(Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f), Near(Quaternion()));
}

TEST(Math, SmoothDampArrivesWithoutOvershooting) {
    float value = 0;
    // At this speed a single frame of 1/60 second would cover about 1.67, well past the target at
    // 1, so the limit is tested from the first step.
    float velocity = 100;
    for (int frame = 0; frame < 120; ++frame) {
        value = SmoothDamp(value, 1, velocity, 0.2f, Infinity, 1 / 60.0f);
        ASSERT_LE(value, 1);
    }
    EXPECT_NEAR(value, 1, 1e-4);
}

TEST(Math, RaysEnterBoundsAtTheirNearFace) {
    // The box is given by its centre and full size, so it spans -1 to 1 in x and y and 4 to 6 in
    // z. The slanted ray meets it at (-1, 0, 4), 2 along x and z, which is 2.8284 long: distances
    // are in units of length, not multiples of the given direction. The last ray is already at
    // height 2 when it reaches z = 6.
    const Bounds box({0, 0, 5}, {2, 2, 2});
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool meets;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, Axis::Forward, true, 4},      // straight in
        {{0, 0, 5}, Axis::Forward, true, 0},      // from inside
        {{0, 0, 0}, Axis::Back, false, 0},        // away from it
        {{1, 0, 0}, Axis::Forward, true, 4},      // along a face
        {{1.01f, 0, 0}, Axis::Forward, false, 0}, // just beside it
        {{-3, 0, 2}, {1, 0, 1}, true, 2.8284f},   // slanted onto a corner edge
        {{0, 3, 5}, Axis::Down, true, 2},         // from above
        {{0, 0, 10}, {0, 0.5f, -1}, false, 0},    // over it
    };
    for (const Case& c : cases) {
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), distance), c.meets) << c.origin.x << " " << c.origin.z;
        if (c.meets) EXPECT_NEAR(distance, c.distance, 1e-3f) << c.origin.x;
    }
}

TEST(Numeric, IsDefinedAtTheLimits) {
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(ToInt(3e9), INT32_MAX);
    EXPECT_EQ(ToInt64(NAN), 0);
    // A half goes to the even neighbour here, unlike in the number formats.
    EXPECT_EQ(RoundToInt(2.5), 2);
    // This quotient does not fit an int and is undefined for the plain operator, so the wrapped
    // result is fixed here.
    EXPECT_EQ(Divide(INT32_MIN, -1), INT32_MIN);
    EXPECT_THROW(Remainder(1, 0), ArgumentException);
}

TEST(Color, ConvertsBothWays) {
    Color color;
    // Each short digit is doubled, so 3c8 reads as 33CC88, and the missing alpha becomes FF.
    ASSERT_TRUE(Color::TryParse("#3c8", color));
    EXPECT_EQ(color.ToHexRgba(), "33CC88FF");
    for (const char* text : {"33cc88", "#33cc8", "#33cc8g", "#-1c"}) EXPECT_FALSE(Color::TryParse(text, color)) << text;
    float hue, saturation, value;
    color.ToHsv(hue, saturation, value);
    EXPECT_EQ(Color::FromHsv(hue, saturation, value).ToHexRgb(), "33CC88");
}

TEST(Curve, BlendsStepsAndWraps) {
    Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    line.PostWrap = CurveWrap::PingPong;
    // The curve rises by 5 per unit. PingPong reflects 3.5 at the last key to 2.5, which gives 10
    // + 1.5 * 5 = 17.5.
    EXPECT_FLOAT_EQ(line.Evaluate(3.5f), 17.5f);
    // An infinite tangent turns the segment into a step that holds the first value until the next
    // key.
    EXPECT_EQ(Curve({{0, 1, 0, Infinity}, {1, 2}}).Evaluate(0.9f), 1);
    EXPECT_EQ(Gradient(Color::Black, Color::White).Evaluate(0.5f), Color::Gray);
}

/// Two keys answer as more keys do, to the bit: keys before the first or past the second change nothing between them,
/// and times on the keys, outside them or not a number fall where the search over the keys puts them.
TEST(Curve, TwoKeysAnswerAsTheSearchOverMoreKeysDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Keyframe from{0.25f, 1, 0.5f, 0.5f};
    const Keyframe to{0.75f, 3, -2, -2};
    const Curve two({from, to});
    // One curve has an extra key before the pair and the next has two after it, so the same
    // segment is found at different places in the search.
    const Curve three({{-5, 7}, from, to});
    const Curve four({from, to, {2, 9}, {3, -1}});
    for (const float time : {0.25f, 0.3f, 0.5f, 0.7499f}) {
        EXPECT_EQ(std::bit_cast<uint32_t>(two.Evaluate(time)), std::bit_cast<uint32_t>(four.Evaluate(time))) << time;
        EXPECT_EQ(std::bit_cast<uint32_t>(two.Evaluate(time)), std::bit_cast<uint32_t>(three.Evaluate(time))) << time;
    }
    EXPECT_EQ(two.Evaluate(0.75f), 3);
    EXPECT_EQ(two.Evaluate(-1), 1);
    EXPECT_EQ(two.Evaluate(1), 3);
    // Not a number is past every key for the search.
    EXPECT_EQ(Curve({from, to, {2, 9}}).Evaluate(nan), 9);
    EXPECT_EQ(two.Evaluate(nan), 3);
    const Gradient fade(Color::Black, Color::White);
    EXPECT_EQ(fade.Evaluate(-1), Color::Black);
    EXPECT_EQ(fade.Evaluate(2), Color::White);
    EXPECT_EQ(fade.Evaluate(nan), Color::White);
}

TEST(Curve, KeysEditionFollowsTheKeysThroughCopiesAndMoves) {
    Curve line = Curve::Linear(0, 1, 1, 2);
    Curve copy = line;
    // A copy keeps the edition until its keys change, so equal editions can stand for equal keys.
    EXPECT_EQ(copy.KeysEdition(), line.KeysEdition());
    copy.AddKey({0.5f, 4});
    EXPECT_NE(copy.KeysEdition(), line.KeysEdition());
    // Equal keys are equal curves, whatever their editions.
    EXPECT_EQ(Curve::Linear(0, 1, 1, 2), line);
    const uint64_t edition = copy.KeysEdition();
    Curve moved = std::move(copy);
    EXPECT_EQ(moved.KeysEdition(), edition);
    EXPECT_EQ(copy.Length(), 0); // NOLINT(bugprone-use-after-move): what is moved from is left empty.
    // The emptied curve must not keep the edition of the keys it gave away.
    EXPECT_EQ(copy.KeysEdition(), Curve().KeysEdition());
    line = std::move(moved);
    EXPECT_EQ(line.KeysEdition(), edition);
    EXPECT_EQ(line.Evaluate(0.5f), 4);
}

/// The lanes choose as glm does in every lane, to the bit: zeros of either sign, infinities and NaN on either side.
TEST(Lanes, MinMaxAndAbsEqualGlmsToTheBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values{0.0f, -0.0f, 1.5f, -2.25f, inf, -inf, nan, -nan, 1e-40f};
    // Floats compare equal for zeros of either sign and unequal for NaN against itself, so only
    // the bits can tell whether the results are the same.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    for (float a : values) {
        for (float b : values) {
            const Vector3 x(a, b, a);
            // The operands trade places between lanes because the order decides which one min and
            // max return for a NaN or for two zeros.
            const Vector3 y(b, a, -b);
            const Vector3 low = ToVector3(Min(Lanes(x), Lanes(y)));
            const Vector3 high = ToVector3(Max(Lanes(x), Lanes(y)));
            const Vector3 magnitude = ToVector3(Abs(Lanes(x)));
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << a << " " << b << " lane " << i);
                EXPECT_EQ(bits(low[i]), bits(glm::min(x, y)[i]));
                EXPECT_EQ(bits(high[i]), bits(glm::max(x, y)[i]));
                EXPECT_EQ(bits(magnitude[i]), bits(glm::abs(x)[i]));
            }
        }
    }
}

TEST(Math, TrsEqualsGlmsRotationMatrixTimesTheScaleToTheBit) {
    // glm's steps one by one, as the matrix was built before it took four elements side by side.
    const auto reference = [](Vector3 translation, Quaternion rotation, Vector3 scale) {
        Matrix4 matrix = glm::mat4_cast(rotation);
        for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
        matrix[3] = Vector4(translation, 1);
        return matrix;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RandomGenerator random(7);
    // Besides unit rotations there is one of another length, one with a negative zero and one with
    // a NaN, so the match with glm does not rest on normalized input.
    std::vector<Quaternion> rotations{Quaternion(), Quaternion(-1, 0, 0, 0), Quaternion(0.5f, -0.0f, 0.25f, 2),
                                      Euler(10, 200, -35), Quaternion(nan, 0, 1, 0)};
    for (int i = 0; i < 40; ++i) rotations.push_back(Quaternion(random.Range(-1, 1), random.OnUnitSphere()));
    const std::vector<Vector3> scales{Vector3(1), Vector3(-2, 0.5f, 3), Vector3(0, -0.0f, 1e-30f)};
    for (const Quaternion& rotation : rotations) {
        for (const Vector3& scale : scales) {
            const Vector3 translation = random.InsideUnitSphere() * 50.0f;
            const Matrix4 built = TRS(translation, rotation, scale);
            const Matrix4 expected = reference(translation, rotation, scale);
            SCOPED_TRACE(testing::Message() << rotation.w << " " << rotation.x << " " << rotation.y << " " << rotation.z
                                            << " scale " << scale.x << " " << scale.y << " " << scale.z);
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 4; ++row) {
                    EXPECT_EQ(std::bit_cast<uint32_t>(built[column][row]),
                              std::bit_cast<uint32_t>(expected[column][row]))
                        << column << "," << row;
                }
            }
        }
    }
}

TEST(Random, ReplaysFromAStateAndKeepsToItsRange) {
    RandomGenerator first(7);
    RandomGenerator second;
    second.SetState(first.State());
    std::set<int> rising, falling;
    for (int i = 0; i < 200; ++i) {
        // Both generators draw the same number of values in each round, so they stay in step and
        // this comparison holds in every later round too.
        ASSERT_EQ(first.Range(INT32_MIN, INT32_MAX), second.Range(INT32_MIN, INT32_MAX));
        rising.insert(first.Range(-1, 2));
        falling.insert(second.Range(2, -1));
    }
    // The first bound is included and the second is not, in either direction: from 2 towards -1
    // the values are 2, 1 and 0.
    EXPECT_THAT(rising, testing::ElementsAre(-1, 0, 1));
    EXPECT_THAT(falling, testing::ElementsAre(0, 1, 2));
}

} // namespace
} // namespace engine
