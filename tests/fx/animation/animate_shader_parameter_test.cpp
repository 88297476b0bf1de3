/*
 * Tests a component that moves a material's float along a curve while time passes. Fader builds an
 * inactive object with its settings in place, activating it starts the fade, Step advances the
 * frames, and Fade reads the value back from the component's material. The cases cover the end
 * value, looping, disabling, pausing and a start from an act graph.
 */
#include "fx/animation/animate_shader_parameter.h"

#include "core/time/time_scale_manager.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"
#include "support/engine_test.h"

using engine::SceneObject;

namespace {

// The act graph test spells this name out in its text and reads the result through Fade, so the
// two must agree.
constexpr const char* FADE = "_Fade";

class AnimateShaderParameterTest : public EngineTest {
protected:
    /// A cube whose fade rises from 0 to 1 over the duration; it plays when the object is activated.
    Ref<AnimateShaderParameter> Fader(float duration, bool loop = false, bool unscaled = false) {
        const auto object = SceneObject::Create("Fader");
        // The object stays inactive until the fields are set; otherwise the fade could start with
        // the defaults.
        object->SetActive(false);
        const auto renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(engine::Mesh::Cube());
        renderer->SetSharedMaterial(New<engine::Material>());
        const auto fader = object->AddComponent<AnimateShaderParameter>();
        fader->m_PropertyName = {FADE};
        fader->m_ValueCurves = {engine::Curve::Linear(0, 0, 1, 1)};
        fader->m_AnimationDuration = duration;
        fader->m_Loop = loop;
        fader->m_UseUnscaledTime = unscaled;
        return fader;
    }
    static float Fade(const AnimateShaderParameter& fader) { return fader.GetMaterial()->GetFloat(FADE); }
};

TEST_F(AnimateShaderParameterTest, AFadeEndsOnItsLastValueWhateverTheFramesAndALoopStartsOver) {
    struct Case {
        float Duration;
        bool Loop;
        // The limits are inclusive, so equal ones ask for an exact value. The looped case has
        // played 0.75 s of a 0.5 s fade: one that stopped at its end would read 1 and break the
        // limit of 0.5.
        float Low, High;
    };
    // Each plays 0.75 s in frames of 0.15 s.
    const Case cases[] = {
        {0.5f, false, 1, 1}, // the last frame overshoots the end, and the fade rests on the curve's end
        {0, false, 1, 1},    // a duration of 0 is a tenth of a second
        {1, false, 0.3f, 0.8f},
        {0.5f, true, 0, 0.5f}, // a loop starts over
    };
    for (const Case& c : cases) {
        const auto fader = Fader(c.Duration, c.Loop);
        fader->GetSceneObject()->SetActive(true);
        // No frame has run since the activation, so the value can only come from the activation
        // itself.
        EXPECT_FLOAT_EQ(Fade(*fader), 0) << "it writes its start at once";
        Step(5, 0.15f);
        EXPECT_GE(Fade(*fader), c.Low) << c.Duration << " s, loop " << c.Loop;
        EXPECT_LE(Fade(*fader), c.High) << c.Duration << " s, loop " << c.Loop;
        EXPECT_EQ(fader->GetMaterial(), fader->GetSceneObject()->GetComponent<engine::MeshRenderer>()->Materials()[0])
            << "it writes the renderer's own material, not the shared one";
    }
}

TEST_F(AnimateShaderParameterTest, DisablingInTheMiddleLeavesTheFinalValues) {
    const auto fader = Fader(1);
    fader->GetSceneObject()->SetActive(true);
    Step(2, 0.25f);
    // After at most 0.5 s of 1 s the fade must still be under way, or the 1 expected after
    // disabling would prove nothing.
    ASSERT_LT(Fade(*fader), 1);
    fader->SetEnabled(false);
    EXPECT_FLOAT_EQ(Fade(*fader), 1);
    // A value set by hand shows whether anything still writes: a running fade would replace the
    // 0.5.
    fader->GetMaterial()->SetFloat(FADE, 0.5f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(Fade(*fader), 0.5f) << "the routine has stopped";
    fader->SetEnabled(true);
    EXPECT_FLOAT_EQ(Fade(*fader), 0) << "enabling plays it again";
}

TEST_F(AnimateShaderParameterTest, InUnscaledTimeItStandsStillOnlyWhileTheGameIsPaused) {
    const auto time = SceneObject::Create("Time")->AddComponent<Core::TimeScaleManager>();
    Step();
    // Ten seconds keep the fade far from its end. The whole test plays 2.25 s, so the value can
    // still rise after the pause.
    const auto fader = Fader(10, false, true);
    fader->GetSceneObject()->SetActive(true);
    Step(2, 0.25f);
    time->Pause();
    // The reference value is taken one frame after the pause, so the check does not depend on
    // whether that frame still counts.
    Step(1, 0.25f);
    const float paused = Fade(*fader);
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(Fade(*fader), paused);
    time->UnPause();
    Step(2, 0.25f);
    EXPECT_GT(Fade(*fader), paused);
}

} // namespace

// PlayOnAwake is off, so only the ActMethodTrack can start the fade. The WaitTrack of 5 s outlasts
// the 0.75 s that are played.
TEST_F(AnimateShaderParameterTest, AnActGraphPlaysItThroughAnActMethodTrack) {
    const auto object = test::BuildObject(R"({ active: false, MeshRenderer: {},
        AnimateShaderParameter: { PropertyName: ["_Fade"], ValueCurves: [[[0, 0], [1, 1]]], AnimationDuration: 0.5,
                                  PlayOnAwake: false },
        ActTreeBehaviour: { Tree: { GOTree: { /Glow: { Tracks: [
            { ActMethodTrack: { Method: { MethodName: "PlayAnim", TargetType: "AnimateShaderParameter" } } },
            { WaitTrack: { EndTime: 5 } }] } } } } })");
    const auto renderer = object->GetComponent<engine::MeshRenderer>();
    // The mesh and material are set before the activation, because the text describes the renderer
    // without them.
    renderer->SetMesh(engine::Mesh::Cube());
    renderer->SetSharedMaterial(New<engine::Material>());
    object->SetActive(true);
    Step(5, 0.15f);
    const auto fader = object->GetComponent<AnimateShaderParameter>();
    // Fade goes through this material, so the test must stop here if there is none.
    ASSERT_TRUE(fader->GetMaterial());
    EXPECT_FLOAT_EQ(Fade(*fader), 1) << "the graph's track started the fade, which has run its course";
}
