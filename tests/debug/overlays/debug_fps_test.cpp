/*
 * Feeds the frame rate counter frames of a fixed length and checks its text, its colour, when it
 * appears and how its sample buffer is sized. Tests drive time by hand, so the number of steps
 * decides how many samples exist. The sample settings are static and thus shared by all counters.
 */
#include "debug/overlays/debug_fps.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

namespace {

class DebugFPSTest : public EngineTest {
protected:
    /// A counter on a canvas of its own, sampling from the next frame.
    Ref<DebugFPS> MakeCounter() {
        const Ref<engine::SceneObject> root = engine::SceneObject::Create("FPS", TypeOf<engine::RectTransform>());
        const Ref<engine::Canvas> canvas = root->AddComponent<engine::Canvas>();
        const auto label = engine::SceneObject::Create("Text", TypeOf<engine::RectTransform>());
        label->GetTransform()->SetParent(root->GetTransform());
        const Ref<engine::Text> text = m_Text = label->AddComponent<engine::Text>();
        // The counter sits on an object outside the canvas and reaches the canvas and text only
        // through SetDisplay.
        const auto counter = engine::SceneObject::Create("Counter")->AddComponent<DebugFPS>();
        counter->SetDisplay(canvas, text);
        return counter;
    }

    Ref<engine::Text> m_Text;
};

TEST_F(DebugFPSTest, TheTextShowsTheRatesOfTheSamplesInTheColourOfTheAverage) {
    const Ref<DebugFPS> counter = MakeCounter();
    struct Case {
        float FramesPerSecond;
        const char* Text;
        Color Colour;
    };
    // The colours bracket the limits: green at 30, yellow at 24 and 20, red at 14.
    for (const Case& test :
         {Case{30, "FPS 30 (30,30)", {0, 1, 0, 1}}, Case{20, "FPS 20 (20,20)", {1, 0.92f, 0.016f, 1}},
          Case{24, "FPS 24 (24,24)", {1, 0.92f, 0.016f, 1}}, Case{14, "FPS 14 (14,14)", Color::Red}}) {
        // Hiding and showing again starts a new series, so the previous case's rate can't leak
        // into this one. The extra step covers the first frame, which isn't sampled.
        counter->Show(false);
        counter->Show(true);
        Step(DebugFPS::MAX_SAMPLES + 1, 1 / test.FramesPerSecond);
        EXPECT_TRUE(counter->IsShowing());
        EXPECT_EQ(counter->Text(), test.Text);
        EXPECT_EQ(m_Text->GetColor(), test.Colour) << test.Text;
    }
}

TEST_F(DebugFPSTest, AfterHidingItShowsAgainOnlyAfterTwentyNineSampledFrames) {
    const Ref<DebugFPS> counter = MakeCounter();
    counter->Show(true);
    // This first frame isn't sampled. After MIN_SAMPLES - 2 more the counter is still hidden, and
    // the next one brings it up.
    Step(1);
    Step(DebugFPS::MIN_SAMPLES - 2);
    EXPECT_FALSE(counter->IsShowing());
    Step(1);
    EXPECT_TRUE(counter->IsShowing());
}

TEST_F(DebugFPSTest, TheSampleCountHasAFloorAndNewEntriesStartEmpty) {
    DebugFPS::SetSampleCount(10);
    EXPECT_EQ(DebugFPS::SampleCount(), DebugFPS::MIN_SAMPLES);
    DebugFPS::SetSampleCount(120);
    ASSERT_EQ(DebugFPS::Samples().size(), 120u);
    // An entry of -1 marks a slot that holds no sample yet.
    EXPECT_EQ(DebugFPS::Samples().back(), -1);
}

} // namespace
