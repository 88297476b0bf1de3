/*
 * Plays single animation steps from short content strings and checks what they do to transforms,
 * colours, text, layout and sliders. The pattern is to play a step, advance to a known moment,
 * compare, then stop the controller and compare again, because steps differ in whether an
 * interruption restores the start, jumps to the end or leaves things as they are. The last test
 * measures how many frames composite steps keep a controller running.
 */
#include <gmock/gmock.h>

#include "engine/gfx/graphics.h"
#include "engine/gfx/texture.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_element.h"
#include "support/animation_steps.h"
#include "support/near.h"
#include "support/ui.h"
#include "ui/util/core_ui_util.h"

namespace {

using engine::Image;
using test::Near;

TEST_F(AnimationStepTest, TransformStepsHalfWayAndWhenStopped) {
    const auto position = [](const engine::Transform& transform) { return transform.LocalPosition(); };
    const auto scale = [](const engine::Transform& transform) { return transform.LocalScale(); };
    // Each object starts at (100, 20, 0) with scale 4 and is read after 0.5 seconds. A Y distance
    // of 40 gives 20 + 20 = 40; the fly step is halfway to (0, 0, 10) and lands there when
    // stopped. Overwriting gives 2 * 1.5 = 3 whatever the old scale. The 0.4 second loop is 0.1
    // into its second pass, a quarter, so 4 * 0.25 = 1. An axis without a curve goes to 0, and a
    // quarter of the two-second rotation is a quarter turn.
    const struct {
        const char* Source;
        Vector3 (*Read)(const engine::Transform&);
        Vector3 HalfWay, Stopped;
    } cases[] = {
        {R"(DererevPositionXYZ: { YPositionCurve: "linear", Distance: [1, 40, 1], PositionOnEnd: "RestoreOriginal" })",
         position,
         {100, 40, 0},
         {100, 20, 0}},
        {R"(DererevSlideToMirroredPos: { SlideOnX: true })", position, {0, 20, 0}, {0, 20, 0}},
        {R"(DererevFlyTo: { SpeedCurve: "linear" })", position, {50, 10, 5}, {0, 0, 10}},
        {R"(DererevScale: { ScaleCurve: "linear", ScaleOnEnd: "RestoreOriginal" })", scale, {2, 2, 2}, {4, 4, 4}},
        {R"(DererevScale: { ScaleCurve: 2, Multiplier: 1.5, ScaleType: "OverwriteOriginal" })",
         scale,
         {3, 3, 3},
         {3, 3, 3}},
        {R"(DererevScale: { ScaleCurve: "linear", UpdateBeforeStart: true }, at: 2)", scale, {0, 0, 0}, {0, 0, 0}},
        {R"(DererevScale: { ScaleCurve: "linear", Duration: 0.4, Loop: true })", scale, {1, 1, 1}, {1, 1, 1}},
        {R"(DererevScaleXYZ: { XScaleCurve: "linear", YScaleCurve: 1, ScaleFactor: [1, 2, 1] })",
         scale,
         {2, 8, 0},
         {2, 8, 0}},
        {R"(DererevRotation: { Duration: 2 })",
         [](const engine::Transform& transform) { return transform.Right(); },
         {0, 1, 0},
         {0, 1, 0}},
    };
    for (const auto& [source, read, halfWay, stopped] : cases) {
        Play(Concat("{", source, "}"), "position: [100, 20, 0], scale: 4",
             New<RizevPositionContext>(Vector3(0, 0, 10)));
        Advance(0.5f);
        EXPECT_THAT(read(*m_Object->GetTransform()), Near(halfWay)) << source;
        m_Controller->Stop();
        EXPECT_THAT(read(*m_Object->GetTransform()), Near(stopped)) << source;
    }
}

TEST_F(AnimationStepTest, InterruptedColourRestoresOrCompletes) {
    // The image sits on a child, so without Recursive it stays white, as it does under the text
    // step. Stopping at half time yields the full end colour, not a blend, unless
    // RestoreSourceOnEnd brings the old one back.
    const std::pair<const char*, Color> cases[] = {
        {R"({ DererevColorImage: { ColorOverTime: ["#ff0000"], Recursive: true } })", Color::Red},
        {R"({ DererevColorImage: { ColorOverTime: ["#ff0000"], Recursive: true, RestoreSourceOnEnd: true } })",
         Color::White},
        {R"({ DererevColorImage: { ColorOverTime: ["#ff0000"] } })", Color::White},
        {R"({ DererevColorText: { ColorOverTime: ["#ff0000"], Recursive: true } })", Color::White},
        {R"({ DererevSOColorGraphic: { EndColor: { Color: "#0000ff" }, Recursive: true } })", Color::Blue},
    };
    for (const auto& [step, expected] : cases) {
        Play(step, "/Icon: { Image: {} }");
        Advance(0.5f);
        m_Controller->Stop();
        EXPECT_EQ(Get<Image>()->GetColor(), expected) << step;
    }
}

TEST_F(AnimationStepTest, GreyscaleShowsOnlyWhileItPlays) {
    Play("{ DererevGreyscale: {} }", R"(Image: { Color: "#ff0000" })");
    m_Object->GetTransform()->SetParent(test::CreateCanvas(), false);
    const auto middle = [] {
        Step();
        const auto pixel = engine::Graphics::Capture().At(540, 960);
        return Vector2(pixel.r, pixel.g);
    };
    // Red turns into a grey of 76, which is 255 times 0.299, the usual luma weight of red. The
    // call further down doubles that to 152 and tints it green, so only the green channel is left.
    EXPECT_LT(glm::distance(middle(), {76, 76}), 3);
    m_Controller->Stop();
    EXPECT_LT(glm::distance(middle(), {255, 0}), 3);
    Core::UIUtil::SetGreyscale(*m_Object, true, 2, Color::Green);
    EXPECT_LT(glm::distance(middle(), {0, 152}), 3);
}

TEST_F(AnimationStepTest, LayoutStepLeavesANegativeTargetAlone) {
    Play("{ DererevLayoutElement: { TargetValues: { PreferredWidth: -1, PreferredHeight: 200 } } }",
         "LayoutElement: { PreferredWidth: 30, PreferredHeight: 100 }");
    // Half of the second moves the height from 100 to 150, while a target of -1 means the width
    // keeps its 30.
    Advance(0.5f);
    EXPECT_EQ(Get<engine::LayoutElement>()->PreferredWidth(), 30);
    EXPECT_FLOAT_EQ(Get<engine::LayoutElement>()->PreferredHeight(), 150);
}

TEST_F(AnimationStepTest, NumberCountsFromTheTextAndEndsOnTheValue) {
    Play("{ DererevIncrementNumber: {} }", R"(Text: { Text: "10" })", New<RizevValueContext>("20.5"));
    // Halfway from 10 to 20.5 is 15.25, and the text shows whole numbers, at the end too.
    Advance(0.5f);
    EXPECT_EQ(Get<engine::Text>()->GetText(), "15");
    m_Controller->Stop();
    EXPECT_EQ(Get<engine::Text>()->GetText(), "20");

    // A context of the wrong kind leaves no run going, and neither does a start text of "1,000".
    m_Controller->Play(New<RizevPositionContext>(Vector3()));
    EXPECT_FALSE(m_Controller->IsPlaying());
    Get<engine::Text>()->SetText("1,000");
    m_Controller->Play(New<RizevValueContext>(5));
    EXPECT_FALSE(m_Controller->IsPlaying());
}

TEST_F(AnimationStepTest, SliderJumpsToItsStartAndKeepsAGivenDuration) {
    Play("{ DererevAnimateSlider: {}, at: 1 }", "Slider: {}", New<RizevFromToPercentContext>(0.2f, 0.8f, 2));
    EXPECT_EQ(Get<engine::Slider>()->GetValue(), 0.2f);
    // A duration of 0 in the context keeps the 2 seconds set by the previous one. Of the 2 seconds
    // advanced, the first is the delay and the second is half the slide: 0.2 + 0.3 = 0.5.
    m_Controller->Play(New<RizevFromToPercentContext>(0.2f, 0.8f, 0));
    Advance(2);
    EXPECT_FLOAT_EQ(Get<engine::Slider>()->GetValue(), 0.5f);
    m_Controller->Stop();
    EXPECT_EQ(Get<engine::Slider>()->GetValue(), 0.8f);
}

TEST_F(AnimationStepTest, CompositesLastAsLongAsTheirSteps) {
    // Counts are in frames of 1/16 second, and a plain wait lasts 16. The set starts at 2 and its
    // later wait ends 1.5 seconds after that: 3.5 * 16 = 56. The fly step gets no position here,
    // so its sequence ends after the first wait. An empty sequence ends inside Play, an empty set
    // one frame later.
    const std::pair<const char*, int> cases[] = {
        {"{ DererevSequence: { AnimationSet: [{ DererevWait: {} }, { DererevWait: {} }, { DererevWait: {} }] } }", 48},
        {"{ DererevSet: { AnimationSet: [{ DererevWait: {} }, { DererevWait: {}, at: 0.5 }] }, at: 2 }", 56},
        {"{ DererevSequence: { AnimationSet: [{ DererevWait: {} }, { DererevFlyTo: {} }, { DererevWait: {} }] } }", 16},
        {"{ DererevSequence: {} }", 0},
        {"{ DererevSet: {} }", 1},
        {"{ DererevWaitRandom: {} }", 16},
    };
    for (const auto& [steps, expected] : cases) {
        Play(steps);
        int frames = 0;
        // The limit turns a run that never ends into a wrong count instead of a hang.
        for (; m_Controller->IsPlaying() && frames < 100; ++frames) Step(1, 1.0f / 16);
        EXPECT_EQ(frames, expected) << steps;
    }
}

} // namespace
