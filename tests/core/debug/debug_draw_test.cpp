/*
 * Draws each debug shape and inspects the line segments that DebugLines holds for the current
 * frame. The shape test compares the number of segments, where the first starts and where the last
 * ends, and the other two cover drawing behind an option and drawing in screen pixels. Segments
 * last for one frame, so a Step clears them between shapes.
 */
#include "core/debug/debug_draw.h"

#include "core/options/debug_option.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/debug_lines.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace Core::DebugUtil;
using namespace engine;
using test::Near;

namespace {

using DebugDrawTest = EngineTest;

TEST_F(DebugDrawTest, ShapesHaveTheirSegments) {
    // Static, so that the lambdas below can use it without a capture. With a capture they could
    // not be stored as plain function pointers.
    static constexpr Color c = Color::Red;
    const float diagonal = std::sqrt(2.0f);
    // Start is the beginning of the first segment and End the end of the last, so a closed shape
    // has the same point twice. The circle around x 1, z 0 at height 3 with radius 2, for example,
    // starts and ends at (1, 3, -2).
    const struct {
        const char* Name;
        void (*Draw)();
        size_t Count;
        Vector3 Start;
        Vector3 End;
    } cases[] = {
        {"box", [] { DrawBox({}, c, 2); }, 12, {0, 1, 0}, {0, 0, 1}},
        {"rect", [] { DrawRect({}, 1, 2, c); }, 4, {1, 0, 2}, {1, 0, 2}},
        {"directed rect", [] { DrawRect({}, Axis::Forward, 4, 2, c); }, 4, {-1, 0, 0}, {1, 0, 4}},
        {"circle", [] { DrawCircle2({1, 0}, 3, 2, c); }, 20, {1, 3, -2}, {1, 3, -2}},
        {"circle about x", [] { DrawCircle({}, Axis::Right, 2, c); }, 20, {0, -2, 0}, {0, -2, 0}},
        {"arc", [] { DrawArc2({}, {0, 2}, 90, 1, c); }, 21, {0, 1, 0}, {0, 1, 0}},
        {"narrow arc", [] { DrawArc({}, Axis::Up, Axis::Forward, 4, c); }, 3, {}, {}},
        {"upright capsule", [] { DrawCapsule({}, Axis::Up, 1, c); }, 42, {0, 0, -1}, {0, 1, 0}},
        {"flat capsule", [] { DrawCapsule2({}, {1, 0}, 5, 3, 1, c); }, 42, {0, 5, -1}, {3, 5, -1}},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.Name);
        Step();
        shape.Draw();
        // Stops the test if the count is wrong, because front and back below need at least one
        // segment.
        ASSERT_EQ(DebugLines::Current().size(), shape.Count);
        EXPECT_THAT(DebugLines::Current().front().From, Near(shape.Start));
        EXPECT_THAT(DebugLines::Current().back().To, Near(shape.End));
    }

    Step();
    DrawArc2({}, {0, 2}, 90, 0, c);
    // The direction's length, 2, is the radius, and the 90 degrees are spread 45 to each side. The
    // first and last segments join the centre to the rim, at 2 times the sine of 45 degrees, or
    // about 1.41, to the left and right.
    EXPECT_THAT(DebugLines::Current().front().To, Near(Vector3(-diagonal, 0, diagonal)));
    EXPECT_THAT(DebugLines::Current().back().From, Near(Vector3(diagonal, 0, diagonal)));
}

TEST_F(DebugDrawTest, GatedFormsFollowTheirOption) {
    static DebugOption::Toggle option;
    option.Declare(DebugOption::Group::Draw, "Shapes");
    const auto draw = [] {
        DrawRay(option, {}, Axis::Up, Color::Red);
        DrawLine2(option, {}, {1, 1}, 0, Color::Red);
        DrawCircle(option, {}, 1, Color::Red);
    };

    draw();
    EXPECT_TRUE(DebugLines::Current().empty());
    option.Set();
    draw();
    // One segment for the ray, one for the line and 20 for the circle. The earlier call, with the
    // option off, added nothing.
    EXPECT_EQ(DebugLines::Current().size(), 22u);
}

TEST_F(DebugDrawTest, ScreenRectanglesLieOverTheirPixels) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetSceneObject()->SetTag("MainCamera");

    DrawRectScreenSpace({100, 200, 300, 400}, Color::Red);

    ASSERT_EQ(DebugLines::Current().size(), 4u);
    // The rectangle is given as x, y, width and height, so the corner opposite (100, 200) is (400,
    // 600). The second segment ends there, and projecting it back through the camera must hit that
    // pixel within a tenth.
    EXPECT_LT(Distance(Vector2(camera->WorldToScreenPoint(DebugLines::Current()[1].To)), {400, 600}), 0.1f);
}

} // namespace
