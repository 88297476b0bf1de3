/*
 * Checks the animator under both things that can drive it: a controller's state machine and an
 * animation graph of clips and mixers. Apart from the four-bone test, the tests use a Rig whose
 * bone "arm" slides along x, so a pose can be read as one number and compared with a value worked
 * out by hand. Behaviours on the states append to the shared list s_Calls, which shows the order
 * of callbacks and of animators. Manual animators and graphs move by Update and Evaluate, the
 * others by Step. The last tests count allocations.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/sampling.h"
#include "engine/gfx/light.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "support/allocations.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace engine;
using test::Near;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Behaviours of different states and rigs append to this one list, so that their order among each
// other shows. Stepped empties it before the frame that it notes.
std::vector<std::string> s_Calls;

/// Notes each call with the state's name, which it learns from the hash.
struct TraceState : StateMachineBehaviour {
    std::string Label;
    int Updates = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override {
        EXPECT_TRUE(state.IsName(Label));
        s_Calls.push_back(Label + ".Enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++Updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { s_Calls.push_back(Label + ".Exit"); }
};

/// Notes each update of its state with its label.
struct UpdateTrace : StateMachineBehaviour {
    std::string Label;
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { s_Calls.push_back(Label); }
};

/// Notes each update of its state with its label, and runs what it is given to do once.
struct Meddler : StateMachineBehaviour {
    std::string Label;
    std::function<void()> Once;
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        s_Calls.push_back(Label);
        // The exchange empties Once before the call, so it runs a single time, and the local copy
        // keeps the function alive while it runs, whatever it changes on the animators around it.
        if (auto once = std::exchange(Once, nullptr)) once();
    }
};

/// Moves the bone "arm" along x: to 1 over the clip's length.
Ref<AnimationClip> Slide(std::string name, float length, bool loop, float to = 1) {
    auto clip = New<AnimationClip>();
    clip->SetName(std::move(name));
    // Two keys make a straight line, so the arm shows to * t / length: a clip of 0.5 s that slides
    // to 2 stands at 0.4 after 0.1 s. The expected numbers in the tests below come from this.
    clip->SetTracks({{.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {length, {to, 0, 0}}}}}, {});
    clip->SetLooping(loop);
    return clip;
}

Ref<StateMachineBehaviour> Tracer(std::string label) {
    auto tracer = New<TraceState>();
    tracer->Label = std::move(label);
    return tracer;
}

/// Idle loops; the trigger "Attack" fades into Attack over 0.2 s, which goes back to Idle at its end.
Ref<AnimatorController> Fighter(bool traced = true) {
    auto controller = New<AnimatorController>();
    controller->Parameters = {{.Name = "Attack", .Type = AnimatorParameterType::Trigger},
                              {.Name = "Speed", .Type = AnimatorParameterType::Float, .Default = 1}};
    AnimatorState idle{.Name = "Idle", .Clip = Slide("idle", 1, true, 0.5f)};
    idle.Transitions.push_back(
        {.To = "Attack", .Conditions = {{.Mode = AnimatorConditionMode::If, .Parameter = "Attack"}}, .Duration = 0.2f});
    // Without tracers the controller leaves s_Calls alone. LabelEach needs that to see its own
    // labels alone, and the allocation tests need it because noting a string can allocate.
    if (traced) idle.Behaviours.push_back(Tracer("Idle"));
    AnimatorState attack{.Name = "Attack", .Clip = Slide("attack", 0.5f, false, 2)};
    // The exit time is a share of the clip, so 1 stands for its end at 0.5 s. With no duration
    // given, the change back to Idle is over within the update that takes it.
    attack.Transitions.push_back({.To = "Idle", .HasExitTime = true, .ExitTime = 1});
    if (traced) attack.Behaviours.push_back(Tracer("Attack"));
    controller->Layers.push_back({.Name = "Base", .States = {idle, attack}});
    // Checked while building, so that a badly wired controller fails here and not as a wrong pose
    // in some test.
    EXPECT_THAT(controller->Problems(), testing::IsEmpty());
    return controller;
}

// The members are initialised in this order, and it matters: the arm needs the root as its parent,
// and the animator is added to a root that already has its bone.
struct Rig {
    Ref<SceneObject> root = SceneObject::Create("Hero");
    Ref<Transform> arm = SceneObject::Create("arm", root->GetTransform())->GetTransform();
    Ref<Animator> animator = root->AddComponent<Animator>();
};

float ArmX(const Rig& rig) {
    return rig.arm->LocalPosition().x;
}

} // namespace

QUOR_REGISTER(TraceState) {
    QUOR_FIELDS(Label);
}

QUOR_REGISTER(UpdateTrace) {
    QUOR_FIELDS(Label);
}

// Once is not among the registered fields. The test sets it on the behaviour that the animator
// hands back, after the controller has been given to it, whereas Label is set before that.
QUOR_REGISTER(Meddler) {
    QUOR_FIELDS(Label);
}

class AnimatorTest : public EngineTest {
protected:
    /// Gives each rig an untraced fighter whose Idle notes its updates through a `Noting` labelled with the rig's
    /// place.
    template <class Noting, size_t N>
    static void LabelEach(std::array<Rig, N>& rigs) {
        // Each rig gets a controller of its own, because the label sits in the behaviour: with a
        // shared controller the rigs could not be told apart.
        for (size_t i = 0; i < rigs.size(); ++i) {
            auto controller = Fighter(false);
            auto noting = New<Noting>();
            noting->Label = std::to_string(i);
            controller->Layers[0].States[0].Behaviours.push_back(noting);
            rigs[i].animator->SetController(controller);
        }
    }

    /// What one frame noted.
    static std::vector<std::string> Stepped() {
        s_Calls.clear();
        Step();
        return s_Calls;
    }
};

TEST_F(AnimatorTest, TakesATransitionOnATriggerAndAnotherOnExitTime) {
    Rig rig;
    rig.animator->SetUpdateMode(AnimationTimeMode::Manual);
    rig.animator->SetController(Fighter());
    // Idle slides to 0.5 in 1 s, so half a second puts the arm at 0.25 and the normalized time at
    // 0.5.
    rig.animator->Update(0.5f);
    EXPECT_THAT(s_Calls, ElementsAre("Idle.Enter"));
    EXPECT_NEAR(ArmX(rig), 0.25f, 1e-4f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5f);

    rig.animator->SetTrigger("Attack");
    // A step of 0 is enough to read the trigger and begin the fade, and no clip moves on in it.
    rig.animator->Update(0);
    EXPECT_THAT(s_Calls, ElementsAre("Idle.Enter", "Attack.Enter")) << "the next state is entered as the fade begins";
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).ShortNameHash, Animator::StringToHash("Attack"));

    rig.animator->Update(0.1f);
    // Half way through the fade: Idle at 0.6 s shows 0.3, Attack at 0.1 s shows 0.4.
    EXPECT_NEAR(ArmX(rig), 0.35f, 1e-4f);
    // The second 0.1 s completes the fade of 0.2 s. Idle is left now and not when the fade began,
    // so for the length of a fade both states count as entered.
    rig.animator->Update(0.1f);
    EXPECT_THAT(s_Calls, ElementsAre("Idle.Enter", "Attack.Enter", "Idle.Exit"));
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));

    // Attack has already played 0.2 s during the fade, so this brings it to 0.49 of its 0.5 s. The
    // 0.02 that follows makes 0.51 and passes the exit time.
    rig.animator->Update(0.29f);
    EXPECT_EQ(s_Calls.size(), 3u) << "not yet at its end";
    rig.animator->Update(0.02f);
    // Also in a change without a fade the new state is entered before the old one is left.
    EXPECT_THAT(s_Calls, ElementsAre("Idle.Enter", "Attack.Enter", "Idle.Exit", "Idle.Enter", "Attack.Exit"));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    rig.animator->Update(1);
    EXPECT_EQ(s_Calls.size(), 5u) << "the trigger was used up";
    EXPECT_GT(rig.animator->GetBehaviour<TraceState>()->Updates, 0);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingOne) {
    Rig rig;
    rig.animator->SetUpdateMode(AnimationTimeMode::Manual);
    rig.animator->SetController(Fighter());
    rig.animator->SetTrigger("Attack");
    // Both calls come before the first update, so the trigger is withdrawn before a transition
    // could read it.
    rig.animator->ResetTrigger("Attack");
    rig.animator->Update(0.1f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(rig.animator->IsInTransition(0));
}

TEST_F(AnimatorTest, AnUnknownParameterIsLoggedOnce) {
    Rig rig;
    rig.animator->SetController(Fighter());
    rig.animator->SetTrigger("Jump");
    rig.animator->SetTrigger("Jump");
    rig.animator->SetFloat("Speed", 2);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 2);
    rig.animator->SetBool("Speed", true);
    const auto warnings = TakeWarnings();
    // Three of the four setter calls are wrong, but the repeated "Jump" is logged once: one
    // warning for "Jump" and one for "Speed", which is a float and not a bool.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[1], HasSubstr("\"Speed\"")) << "a parameter of another type counts as unknown";
}

TEST_F(AnimatorTest, AnimatorsRunInTheOrderTheyWereEnabledAndOnlyWhileEnabled) {
    std::array<Rig, 4> rigs;
    LabelEach<UpdateTrace>(rigs);
    Stepped();
    EXPECT_THAT(Stepped(), ElementsAre("0", "1", "2", "3"));
    rigs[1].animator->SetEnabled(false);
    EXPECT_THAT(Stepped(), ElementsAre("0", "2", "3"));
    rigs[1].animator->SetEnabled(true);
    EXPECT_THAT(Stepped(), ElementsAre("0", "2", "3", "1")) << "one enabled again comes last";
    // Most of them leave, so the list closes its gaps.
    for (const size_t i : {0, 2, 3}) rigs[i].animator->SetEnabled(false);
    EXPECT_THAT(Stepped(), ElementsAre("1"));
    // Enabled as 3 and then 0, against their numbering, so the order expected below can come from
    // the enabling alone.
    rigs[3].animator->SetEnabled(true);
    rigs[0].animator->SetEnabled(true);
    EXPECT_THAT(Stepped(), ElementsAre("1", "3", "0"));
}

/// The frame's walk poses the animators that were in it as it began and are still enabled when their turn comes, also
/// when a pose's callback changes the list under it, and so far that it closes its gaps.
TEST_F(AnimatorTest, AnAnimatorThatAnotherEnablesOrDisablesInTheWalkIsPosedFromTheNextFrameOrNoMore) {
    std::array<Rig, 6> rigs;
    LabelEach<Meddler>(rigs);
    rigs[5].animator->SetEnabled(false);
    EXPECT_THAT(Stepped(), ElementsAre("0", "1", "2", "3", "4"));
    // This runs in the turn of rig 1. Rig 3 is still ahead in the walk, so disabling it counts in
    // this very frame; rig 5 was not in the list as the frame began, so it waits for the next one.
    rigs[1].animator->GetBehaviour<Meddler>()->Once = [&] {
        rigs[3].animator->SetEnabled(false);
        rigs[5].animator->SetEnabled(true);
    };
    EXPECT_THAT(Stepped(), ElementsAre("0", "1", "2", "4"));
    EXPECT_THAT(Stepped(), ElementsAre("0", "1", "2", "4", "5"));
    // Three of the six leave at once: the list closes its gaps in the middle of the walk.
    rigs[0].animator->GetBehaviour<Meddler>()->Once = [&] {
        for (const size_t i : {0, 1, 2}) rigs[i].animator->SetEnabled(false);
        rigs[3].animator->SetEnabled(true);
    };
    // Rig 0 has noted its update before it disables itself. 4 and 5 stand behind the gap that
    // opens and must be neither skipped nor posed twice; 3 was enabled during the walk, so it
    // follows in the next frame, at the end.
    EXPECT_THAT(Stepped(), ElementsAre("0", "4", "5"));
    EXPECT_THAT(Stepped(), ElementsAre("4", "5", "3"));
}

/// An animator with nothing to play is left out of the frame's walk, and joins it once a graph or a controller gives
/// it something, also while it is enabled.
TEST_F(AnimatorTest, AnAnimatorGivenSomethingToPlayWhileEnabledPosesFromTheNextFrame) {
    Rig rig;
    // One frame passes with nothing to play, so the animator has been left out of the walk before
    // the graph arrives.
    Step();
    const auto graph = New<AnimationGraph>();
    graph->SetOutput(rig.animator, New<ClipPlayable>(Slide("slide", 1, true)));
    graph->Play();
    // 30 steps of 1/60 s make half a second. The tolerance of 0.02 leaves room for one frame more
    // or less, which moves this clip by about 0.017.
    Step(30, 1.0f / 60);
    EXPECT_NEAR(ArmX(rig), 0.5f, 0.02f);
    graph->Destroy();
    rig.animator->SetController(Fighter(false));
    // Put back to 0, so that the 0.25 expected below cannot be a rest of the pose that the graph
    // left.
    rig.arm->SetLocalPosition({0, 0, 0});
    Step(30, 1.0f / 60);
    EXPECT_NEAR(ArmX(rig), 0.25f, 0.02f) << "the controller's idle, half way through";
}

/// The frame's step follows what the graph that drives an animator changes after it took it over: its source, its
/// clock, whether it plays, and another graph taking the animator from it.
TEST_F(AnimatorTest, TheFramesStepFollowsTheGraphThatDrivesTheAnimator) {
    Rig rig;
    const auto first = New<ClipPlayable>(Slide("slide", 1, true));
    const auto second = New<ClipPlayable>(Slide("double", 1, true, 2));
    const auto graph = New<AnimationGraph>();
    graph->SetOutput(rig.animator, first);
    graph->Play();
    Step(15, 1.0f / 60);
    EXPECT_NEAR(ArmX(rig), 0.25f, 0.02f);
    // The new source begins at its own time 0: after 0.25 s a slide to 2 shows 0.5. It moves twice
    // as far in a frame, hence the doubled tolerance.
    graph->SetSource(second);
    Step(15, 1.0f / 60);
    EXPECT_NEAR(first->Time(), 0.25, 0.02) << "the old source stands";
    EXPECT_NEAR(ArmX(rig), 0.5f, 0.04f) << "the new one plays";
    graph->SetTimeMode(AnimationTimeMode::Manual);
    Step(15, 1.0f / 60);
    EXPECT_NEAR(second->Time(), 0.25, 0.02) << "a graph in manual mode moves only when it is told to";
    // The clock goes back to game time before the stop, so that just the stop can be what holds
    // the clip in the next steps.
    graph->SetTimeMode(AnimationTimeMode::GameTime);
    graph->Stop();
    Step(15, 1.0f / 60);
    EXPECT_NEAR(second->Time(), 0.25, 0.02) << "a stopped graph stands";

    const auto other = New<AnimationGraph>();
    const auto third = New<ClipPlayable>(Slide("third", 1, true));
    other->SetOutput(rig.animator, third);
    // The first graph is started again after it has lost the animator. Its clip has to stand at
    // 0.25 all the same, since playing no longer gives it anything to drive.
    graph->Play();
    Step(15, 1.0f / 60);
    EXPECT_NEAR(second->Time(), 0.25, 0.02) << "the graph that let go of the animator no longer moves it";
    EXPECT_EQ(third->Time(), 0) << "the one that took it over does not play yet";
    other->Play();
    Step(15, 1.0f / 60);
    EXPECT_NEAR(ArmX(rig), 0.25f, 0.02f);
    other->Destroy();
    // Set to 0 before the last steps, so a pose written by the destroyed graph would show as a
    // value other than 0.
    rig.arm->SetLocalPosition({0, 0, 0});
    Step(15, 1.0f / 60);
    EXPECT_EQ(ArmX(rig), 0) << "a destroyed graph poses nothing";
}

TEST_F(AnimatorTest, MovesByItsClockAndPosesAtAStepOfZero) {
    Rig scaled;
    Rig unscaled;
    Rig manual;
    unscaled.animator->SetUpdateMode(AnimationTimeMode::UnscaledTime);
    manual.animator->SetUpdateMode(AnimationTimeMode::Manual);
    for (Rig* rig : {&scaled, &unscaled, &manual}) rig->animator->SetController(Fighter());
    Time::SetTimeScale(0);
    // A first frame makes both animators write a pose, and the differences below are measured from
    // there. Time is already stopped, so the scaled one must not move at all after it.
    Step();
    const float scaledBefore = ArmX(scaled);
    const float unscaledBefore = ArmX(unscaled);
    Step(30, 1.0f / 60);
    EXPECT_NEAR(ArmX(scaled), scaledBefore, 1e-5f) << "game time stands still";
    EXPECT_NEAR(ArmX(unscaled) - unscaledBefore, 0.25f, 1e-3f);
    EXPECT_EQ(ArmX(manual), 0);
    // The 0.5 is a share of the clip and not seconds: half of Attack, which slides to 2, puts the
    // arm at 1.
    manual.animator->Play("Attack", 0, 0.5f);
    manual.animator->Update(0);
    EXPECT_NEAR(ArmX(manual), 1, 1e-4f) << "Update(0) shows the pose at once";
}

TEST_F(AnimatorTest, AnimatesFloatsOfComponentsAndMaterialsAndSkipsWhatIsMissing) {
    Rig rig;
    const auto light = rig.arm->GetSceneObject()->AddComponent<Light>();
    const auto renderer = rig.root->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Cube());
    auto clip = New<AnimationClip>();
    clip->SetName("glow");
    // The rig has no bone "tail" and the renderer no property "Nothing"; the other tracks can be
    // bound. A float track without a path addresses the object of the animator itself, one with
    // the path "arm" its child.
    clip->SetTracks({{.Bone = "tail", .Positions = {{0, {1, 1, 1}}}},
                     {.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}},
                    {{.Path = "arm", .Component = "Light", .Property = "Intensity", .Keys = {{0, 0}, {1, 4}}},
                     {.Component = "MeshRenderer", .Property = "material._HitFade", .Keys = {{0, 1}, {1, 0}}},
                     {.Component = "MeshRenderer", .Property = "Nothing", .Keys = {{0, 1}}}});

    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto playable = New<ClipPlayable>(clip);
    graph->SetOutput(rig.animator, playable);
    graph->Evaluate(0.25f);
    // A quarter of a second into tracks of 1 s: the intensity goes from 0 to 4 and shows 1, the
    // fade goes from 1 to 0 and shows 0.75.
    EXPECT_FLOAT_EQ(light->Intensity, 1);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_HitFade"), 0.75f);
    EXPECT_NEAR(ArmX(rig), 0.25f, 1e-4f) << "the rest of the clip plays";
    graph->Evaluate(0.25f);
    EXPECT_FLOAT_EQ(light->Intensity, 2);

    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u) << "logged once, not at every pose";
    EXPECT_THAT(warnings[0], HasSubstr("tail"));
    EXPECT_THAT(warnings[0], HasSubstr("MeshRenderer.Nothing"));
}

TEST_F(AnimatorTest, AGraphLayersClipsAddsAnAdditiveOneAndFollowsItsClock) {
    Rig rig;
    auto graph = New<AnimationGraph>();
    auto mixer = New<AnimationMixer>(MixMode::Layered, 3);
    auto walk = New<ClipPlayable>(Slide("walk", 1, true));
    auto run = New<ClipPlayable>(Slide("run", 1, true, 3));
    auto nod = New<ClipPlayable>(Slide("nod", 1, false, 10));
    // The inputs lie on each other in the order of their indices, so run covers walk by its
    // weight, and nod is added on top of the result.
    mixer->Connect(0, walk);
    mixer->SetInputWeight(0, 1);
    mixer->Connect(1, run);
    mixer->SetInputWeight(1, 0.5f);
    mixer->Connect(2, nod);
    mixer->SetInputWeight(2, 0.1f);
    mixer->SetInputAdditive(2, true);
    graph->SetOutput(rig.animator, mixer);
    // A paused node keeps its time while the graph moves on, so run goes on giving 1.5, half of
    // its slide to 3, in the checks that follow.
    run->Pause();
    run->SetTime(0.5);
    graph->Evaluate(0);
    // walk 0, run frozen at 1.5, half of it over walk; nod adds 0.
    EXPECT_NEAR(ArmX(rig), 0.75f, 1e-4f);

    graph->Play();
    Step(15, 1.0f / 60);
    // walk at 0.25 s shows 0.25; run still 1.5; nod adds a tenth of 2.5.
    EXPECT_NEAR(ArmX(rig), 0.5f * 0.25f + 0.5f * 1.5f + 0.25f, 1e-3f);

    graph->SetTimeMode(AnimationTimeMode::UnscaledTime);
    Time::SetTimeScale(0);
    Step(15, 1.0f / 60);
    EXPECT_NEAR(walk->Time(), 0.5, 0.02) << "unscaled time moves while the game is paused";
    graph->Stop();
    Step(15, 1.0f / 60);
    EXPECT_NEAR(walk->Time(), 0.5, 0.02) << "a stopped graph stands still";

    mixer->SetInputWeight(1, 1);
    // With nod at 0 nothing is added on top, and run at full weight hides walk. The check is exact
    // because a blend of the two could already round the 1.5.
    mixer->SetInputWeight(2, 0);
    graph->Evaluate(0);
    EXPECT_EQ(ArmX(rig), 1.5f) << "a plain input at full weight is the pose, whatever lies below it";
}

TEST_F(AnimatorTest, AMixerOfClipsThatChangesShapePosesWhatItHoldsNow) {
    Rig rig;
    const auto light = rig.arm->GetSceneObject()->AddComponent<Light>();
    // Set before the clip with the channel arrives: 1 is the rest from which the half-weighted
    // glow is blended, and to which the light goes back when the clip is taken out.
    light->Intensity = 1;
    auto glow = New<AnimationClip>();
    glow->SetTracks({}, {{.Path = "arm", .Component = "Light", .Property = "Intensity", .Keys = {{0, 2}, {1, 4}}}});
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto mixer = New<AnimationMixer>(MixMode::Layered, 1);
    mixer->Connect(0, New<ClipPlayable>(Slide("walk", 1, true)));
    mixer->SetInputWeight(0, 1);
    graph->SetOutput(rig.animator, mixer);
    graph->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(ArmX(rig), 0.5f);

    // A clip that brings a channel joins in a fade, and another takes the first one's place.
    mixer->Connect(mixer->AddInput(), New<ClipPlayable>(glow));
    mixer->SetInputWeight(1, 0.5f);
    // The glow is half way from 2 to 4, so it shows 3, and half its weight from the rest gives 1 +
    // 0.5 * (3 - 1) = 2.
    graph->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(light->Intensity, 2) << "from its rest of 1 half way to the clip's 3";
    // The weight belongs to the input and not to the node, so run takes over the full weight of
    // walk without setting it again.
    mixer->Connect(0, New<ClipPlayable>(Slide("run", 1, true, 3)));
    graph->Evaluate(0.25f);
    EXPECT_FLOAT_EQ(ArmX(rig), 0.375f) << "the run's 0.75, half under the glow, which leaves the arm at rest";
    mixer->Disconnect(1);
    graph->Evaluate(0);
    EXPECT_FLOAT_EQ(light->Intensity, 1) << "back at its rest once nothing animates it";
}

TEST_F(AnimatorTest, AClipHandedToANodeOfAMixerThatKeepsItsShapeIsBoundBeforeTheNodesBelowArePosed) {
    // The new clip brings a channel and a bone, which size every pose afresh: the walk that meets it is made again,
    // so the input under it keeps its pose.
    Rig rig;
    // No clip keys this bone until the kick arrives, so the number of posed bones changes in the
    // middle of the test.
    const auto leg = SceneObject::Create("leg", rig.root->GetTransform())->GetTransform();
    const auto light = rig.arm->GetSceneObject()->AddComponent<Light>();
    light->Intensity = 1;
    auto kick = New<AnimationClip>();
    kick->SetTracks({{.Bone = "leg", .Positions = {{0, {0, 0, 0}}, {1, {0, 4, 0}}}}},
                    {{.Path = "arm", .Component = "Light", .Property = "Intensity", .Keys = {{0, 3}}}});
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto mixer = New<AnimationMixer>(MixMode::Layered, 2);
    mixer->Connect(0, New<ClipPlayable>(Slide("walk", 1, true)));
    mixer->SetInputWeight(0, 1);
    auto over = New<ClipPlayable>(Slide("reach", 1, true, 2));
    mixer->Connect(1, over);
    mixer->SetInputWeight(1, 0.5f);
    graph->SetOutput(rig.animator, mixer);
    graph->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(ArmX(rig), 0.75f) << "the walk's 0.5 half way to the reach's 1";

    // Neither the number of inputs nor their nodes change, just the clip inside one node, so the
    // mixer itself gives no sign that something must be bound again. The node keeps its time: 0.5
    // and the next 0.25 make 0.75 s, where the kick stands at y 3.
    over->SetClip(kick);
    graph->Evaluate(0.25f);
    EXPECT_FLOAT_EQ(ArmX(rig), 0.375f) << "the walk's 0.75, half under the kick, which leaves the arm at rest";
    EXPECT_FLOAT_EQ(leg->LocalPosition().y, 1.5f) << "half of the kick's 3";
    EXPECT_FLOAT_EQ(light->Intensity, 2) << "from its rest of 1 half way to the kick's 3";
    const ConstPoseView pose = rig.animator->CurrentPose();
    // The slot of the root motion comes after the bones, so the index of a bone in the pose is not
    // shifted by it.
    ASSERT_EQ(pose.Bones.size(), 3u) << "arm, leg and the root motion";
    EXPECT_FLOAT_EQ(pose.Bones[0].Position.x, 0.375f);
    EXPECT_FLOAT_EQ(pose.Bones[1].Position.y, 1.5f);
    graph->Destroy();
}

TEST_F(AnimatorTest, AnAdditiveClipOfAGraphAddsItsDifferenceFromItsFirstFrame) {
    Rig rig;
    // The rest differs from what walk keys: walk holds y at 0 and covers the rest at full weight.
    // A lean that added its whole y instead of the difference would show as a y of 2.
    rig.arm->SetLocalPosition({0, 2, 0});
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto mixer = New<AnimationMixer>(MixMode::Layered, 2);
    auto walk = New<ClipPlayable>(Slide("walk", 1, true));
    // Keyed from x 5 to 7, and along y not at all: only its difference from x 5 is added.
    auto lean = New<AnimationClip>();
    lean->SetTracks({{.Bone = "arm", .Positions = {{0, {5, 2, 0}}, {1, {7, 2, 0}}}}}, {});
    auto leaning = New<ClipPlayable>(lean);
    mixer->Connect(0, walk);
    mixer->SetInputWeight(0, 1);
    mixer->Connect(1, leaning);
    mixer->SetInputWeight(1, 1);
    mixer->SetInputAdditive(1, true);
    graph->SetOutput(rig.animator, mixer);
    walk->SetTime(0.5);
    leaning->SetTime(0.5);
    graph->Evaluate(0);
    // At half a second walk gives 0.5, and lean stands at 6, which is 1 more than its first frame.
    // Along y lean stays at 2, a difference of 0.
    EXPECT_THAT(rig.arm->LocalPosition(), Near(Vector3(0.5f + 1, 0, 0)));
}

TEST_F(AnimatorTest, AClipThatStandsStillPosesAsAFreshSampleOfItWould) {
    const auto walk = Slide("walk", 1, true);
    auto turn = New<AnimationClip>();
    turn->SetTracks({{.Bone = "arm",
                      .Positions = {{0, {0, 0, 0}}, {0.8f, {1, 2, 3}}},
                      .Rotations = {{0, Quaternion(1, 0, 0, 0)},
                                    {0.3f, AngleAxis(50, Axis::Up)},
                                    {0.8f, AngleAxis(70, Axis::Right)}}}},
                    {});
    // Two clips, the second over the first: it turns, stands paused half way, and plays on past its end, held there.
    // Below it lies a walk; or the same turn, frozen where it stood, so that two nodes of one clip stand still at
    // once at different times; or the walk, with the turn added to it.
    enum class Below { Walk, FrozenTurn, WalkWithTurnAdded };
    // The kept graph and the fresh ones are built by the same function, so they can differ only in
    // how their nodes came to their time.
    const auto mix = [](Below kind, const Ref<ClipPlayable>& below, const Ref<ClipPlayable>& over) {
        auto mixer = New<AnimationMixer>(MixMode::Layered, 2);
        mixer->Connect(0, below);
        mixer->SetInputWeight(0, 1);
        mixer->Connect(1, over);
        mixer->SetInputWeight(1, 0.6f);
        mixer->SetInputAdditive(1, kind == Below::WalkWithTurnAdded);
        return mixer;
    };
    for (const Below kind : {Below::Walk, Below::FrozenTurn, Below::WalkWithTurnAdded}) {
        const Ref<AnimationClip>& under = kind == Below::FrozenTurn ? turn : walk;
        Rig kept;
        auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
        auto lower = New<ClipPlayable>(under);
        // Held at 0.2 s while the node above it plays the same clip. A pose remembered by clip
        // alone, without its time, would give one of the two nodes the pose of the other.
        if (kind == Below::FrozenTurn) {
            lower->SetTime(0.2);
            lower->Pause();
        }
        auto turning = New<ClipPlayable>(turn);
        graph->SetOutput(kept.animator, mix(kind, lower, turning));
        // The first 30 frames bring the turn to 0.5 s, the next 30 leave it there, and the last 30
        // bring it to about 1 s, past its last key at 0.8 s.
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 30) turning->Pause();
            if (frame == 60) turning->Play();
            graph->Evaluate(1.0f / 60);

            // A new rig and graph in every frame have no pose from an earlier one to fall back on.
            // They get the times of the kept nodes and are evaluated by 0, which samples exactly
            // there.
            Rig fresh;
            auto again = New<AnimationGraph>(AnimationTimeMode::Manual);
            auto lowerAgain = New<ClipPlayable>(under);
            auto turningAgain = New<ClipPlayable>(turn);
            lowerAgain->SetTime(lower->Time());
            turningAgain->SetTime(turning->Time());
            again->SetOutput(fresh.animator, mix(kind, lowerAgain, turningAgain));
            again->Evaluate(0);
            const auto posed = kept.animator->CurrentPose().Bones;
            const auto sampled = fresh.animator->CurrentPose().Bones;
            // The sizes must agree before the comparison, which reads as many bones from the
            // second pose as the first one has. It compares bytes, so a difference in the last bit
            // of a float counts as well.
            ASSERT_EQ(posed.size(), sampled.size());
            // The last is the root motion of the step, which only the kept one has moved through.
            EXPECT_EQ(std::memcmp(posed.data(), sampled.data(), sizeof(BoneTransform) * (posed.size() - 1)), 0)
                << static_cast<int>(kind) << " at frame " << frame;
            again->Destroy();
        }
        EXPECT_GT(turning->Time(), 0.8) << "played past its end";
        graph->Destroy();
    }
}

TEST_F(AnimatorTest, AStillClipThatIsTheGraphsWholePoseIsWrittenOutInEveryFrame) {
    // A clip held where it stands is read where its pose is kept. Whatever other code does to the bone and the float
    // in between, each frame writes them again; and a clip that brings another float sizes the poses afresh.
    Rig rig;
    const auto light = rig.arm->GetSceneObject()->AddComponent<Light>();
    auto glow = New<AnimationClip>();
    glow->SetTracks({{.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}},
                    {{.Path = "arm", .Component = "Light", .Property = "Intensity", .Keys = {{0, 0}, {1, 4}}}});
    auto reach = New<AnimationClip>();
    reach->SetTracks({}, {{.Path = "arm", .Component = "Light", .Property = "Range", .Keys = {{0, 3}}}});
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto held = New<ClipPlayable>(glow);
    // Half way through its 1 s the clip gives an arm at 0.5 and an intensity of 2, the values
    // expected in all six frames.
    held->SetTime(0.5);
    held->Pause();
    graph->SetOutput(rig.animator, held);
    for (int frame = 0; frame < 6; ++frame) {
        // From here on the same paused node is an input of a mixer and no longer the source
        // itself. The second input is given no weight, yet its clip brings the float Range, so the
        // pose grows from one float to two.
        if (frame == 3) {
            auto mixer = New<AnimationMixer>(MixMode::Layered, 2);
            mixer->Connect(0, held);
            mixer->SetInputWeight(0, 1);
            mixer->Connect(1, New<ClipPlayable>(reach));
            graph->SetSource(mixer);
        }
        // Values that the clip would not give: if a frame left out the writing because the pose
        // had not changed, the 9 would still be there.
        rig.arm->SetLocalPosition({9, 9, 9});
        light->Intensity = 9;
        graph->Evaluate(0.1f);
        EXPECT_NEAR(ArmX(rig), 0.5f, 1e-6f) << "frame " << frame;
        EXPECT_FLOAT_EQ(light->Intensity, 2) << "frame " << frame;
        const ConstPoseView pose = rig.animator->CurrentPose();
        ASSERT_EQ(pose.Floats.size(), frame < 3 ? 1u : 2u);
        EXPECT_FLOAT_EQ(pose.Floats[0], 2);
        EXPECT_TRUE(std::ranges::any_of(pose.Bones, [](const BoneTransform& bone) { return bone.Position.x == 0.5f; }));
    }
    // The test sets no range, so this is the one the light was created with and not the 3 of the
    // clip.
    EXPECT_FLOAT_EQ(light->Range, 10) << "at weight 0 the second clip poses nothing";
}

TEST_F(AnimatorTest, AGraphPosesTheBonesItsClipsKeyAsTheWholePassesWouldAndLeavesTheOthersAlone) {
    // Four bones; the clips key some parts of three, and a clip that joins later keys the fourth.
    const auto root = SceneObject::Create("Hero");
    const auto bone = [](std::string name, const Ref<Transform>& parent, Vector3 at) {
        const auto transform = SceneObject::Create(std::move(name), parent)->GetTransform();
        transform->SetLocalPosition(at);
        return transform;
    };
    const auto hip = bone("hip", root->GetTransform(), {0, 1, 0});
    const auto arm = bone("arm", hip, {0.3f, 0.5f, 0});
    const auto leg = bone("leg", hip, {0.1f, -0.5f, 0});
    const auto tail = bone("tail", root->GetTransform(), {0, 0.8f, -0.4f});
    const auto animator = root->AddComponent<Animator>();
    // Taken once the bones have their positions and before the graph poses them, so its rest pose
    // can serve as the rest of the expected poses.
    const Ref<Skeleton> skeleton = Skeleton::FromHierarchy(*root->GetTransform());

    const auto clip = [](std::vector<BoneTrack> tracks, bool loop) {
        auto made = New<AnimationClip>();
        made->SetTracks(std::move(tracks), {});
        made->SetLooping(loop);
        return made;
    };
    // The clips share out the parts: walk keys the hip's position and the arm's rotation, turn the
    // arm's rotation and the leg's position, lean the hip's rotation, and wag the tail's rotation.
    // The leg's rotation and the tail's position are keyed by none, so whatever other code puts
    // there must survive.
    const auto walk = clip({{.Bone = "hip", .Positions = {{0, {0, 1, 0}}, {0.5f, {0, 1.1f, 0.2f}}, {1, {0, 1, 0}}}},
                            {.Bone = "arm",
                             .Rotations = {{0, AngleAxis(-30, Axis::Right)},
                                           {0.5f, AngleAxis(30, Axis::Right)},
                                           {1, AngleAxis(-30, Axis::Right)}}}},
                           true);
    const auto turn =
        clip({{.Bone = "arm", .Rotations = {{0, Quaternion(1, 0, 0, 0)}, {0.8f, AngleAxis(80, Axis::Up)}}},
              {.Bone = "leg", .Positions = {{0, {0.1f, -0.5f, 0}}, {0.8f, {0.4f, -0.3f, 0.2f}}}}},
             false);
    const auto lean =
        clip({{.Bone = "hip", .Rotations = {{0, Quaternion(1, 0, 0, 0)}, {1, AngleAxis(25, Axis::Forward)}}}}, true);
    const auto wag =
        clip({{.Bone = "tail", .Rotations = {{0, AngleAxis(-40, Axis::Up)}, {0.4f, AngleAxis(40, Axis::Up)}}}}, true);

    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto mixer = New<AnimationMixer>(MixMode::Layered, 3);
    const auto walking = New<ClipPlayable>(walk);
    const auto turning = New<ClipPlayable>(turn);
    const auto leaning = New<ClipPlayable>(lean);
    const auto wagging = New<ClipPlayable>(wag);
    mixer->Connect(0, walking);
    mixer->SetInputWeight(0, 1);
    mixer->Connect(1, turning);
    mixer->Connect(2, leaning);
    mixer->SetInputWeight(2, 0.5f);
    mixer->SetInputAdditive(2, true);
    graph->SetOutput(animator, mixer);

    // The plain way: each clip sampled over the whole rest pose, and the whole passes over every bone.
    Pose rest;
    rest.Bones.assign(skeleton->RestPose().begin(), skeleton->RestPose().end());
    // One more entry after the bones, for the root motion, so that these poses have the size of
    // the one that the animator shows.
    rest.Bones.emplace_back();
    // The binding lists the skeleton's bone for each track, in the order of the tracks. ClipTime
    // brings the running time of a node into the clip, which is needed here because 80 frames of
    // 1/30 s run well past the 1 s of the looping clips.
    const auto sample = [&](const Ref<AnimationClip>& keyed, double time) {
        ClipBinding binding;
        for (const BoneTrack& track : keyed->BoneTracks()) binding.Bones.push_back(skeleton->FindBone(track.Bone));
        Pose pose = rest;
        EXPECT_TRUE(SampleClip(*keyed, binding, keyed->ClipTime(time), pose.View()));
        return pose;
    };
    // Compares the bytes and not the values, so the shorter way through the keyed bones must make
    // the same roundings as the passes over all of them.
    const auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    const Quaternion legTurn = AngleAxis(15, Axis::Up);
    const Vector3 tailAt{0, 0.9f, -0.5f};
    for (int frame = 0; frame < 80; ++frame) {
        // The weight climbs from 0.05 to 0.905 over 20 frames and starts again. It reaches neither
        // 0 nor 1, so turn is blended in each frame and never hides the walk below it.
        mixer->SetInputWeight(1, 0.05f + 0.9f * static_cast<float>(frame % 20) / 20);
        // The fourth input joins in the middle of the run, so the graph has to take in a bone that
        // it left alone for 40 frames.
        if (frame == 40) {
            mixer->Connect(mixer->AddInput(), wagging);
            mixer->SetInputWeight(3, 0.7f);
        }
        graph->Evaluate(1.0f / 30);
        // What other code gives the parts that no clip keys stays.
        if (frame == 0) {
            // Given after the first evaluation and unlike the rest pose, so a later frame that
            // wrote these unkeyed parts would put the rest back and fail the checks.
            leg->SetLocalRotation(legTurn);
            tail->SetLocalPosition(tailAt);
        }

        Pose lifted = sample(lean, leaning->Time());
        Pose reference = sample(lean, 0);
        reference.Bones.back() = {};
        // Turns the sampled lean into its difference from its own first frame and writes it over
        // the sample, as an additive input expects.
        ASSERT_TRUE(MakeAdditive(reference.View(), lifted.View(), lifted.View()));
        const Pose turned = sample(turn, turning->Time());
        const Pose wagged = sample(wag, wagging->Time());
        // The same order and weights as the inputs 1, 2 and 3 of the mixer. Walk, input 0, is not
        // among them, as it is the base that they are blended onto.
        std::vector<BlendLayer> layers = {{.Pose = turned.View(), .Weight = mixer->InputWeight(1)},
                                          {.Pose = lifted.View(), .Weight = 0.5f, .Additive = true}};
        if (frame >= 40) layers.push_back({.Pose = wagged.View(), .Weight = 0.7f});
        Pose expected = sample(walk, walking->Time());
        // The walk's pose is both the base and the place of the result, so it is sampled anew for
        // each frame.
        ASSERT_TRUE(BlendPoses(expected.View(), layers, MixMode::Layered, expected.View()));
        const auto at = [&](std::string_view name) {
            return expected.Bones[static_cast<size_t>(skeleton->FindBone(name))];
        };

        EXPECT_TRUE(sameBits(hip->LocalPosition(), at("hip").Position)) << frame;
        EXPECT_TRUE(sameBits(hip->LocalRotation(), at("hip").Rotation)) << frame;
        EXPECT_TRUE(sameBits(arm->LocalRotation(), at("arm").Rotation)) << frame;
        EXPECT_TRUE(sameBits(leg->LocalPosition(), at("leg").Position)) << frame;
        EXPECT_TRUE(sameBits(leg->LocalRotation(), legTurn)) << frame;
        EXPECT_TRUE(sameBits(tail->LocalPosition(), tailAt)) << frame;
        if (frame >= 40) {
            EXPECT_TRUE(sameBits(tail->LocalRotation(), at("tail").Rotation)) << frame;
        } else {
            EXPECT_TRUE(
                sameBits(tail->LocalRotation(), rest.Bones[static_cast<size_t>(skeleton->FindBone("tail"))].Rotation))
                << frame;
        }
        // The pose shows the keyed bones as the plain way makes them, and the others at rest.
        const auto posed = animator->CurrentPose().Bones;
        ASSERT_EQ(posed.size(), expected.Bones.size());
        for (const std::string_view name : {"hip", "arm", "leg"})
            EXPECT_TRUE(sameBits(posed[static_cast<size_t>(skeleton->FindBone(name))], at(name))) << name << frame;
        const auto tailBone = static_cast<size_t>(skeleton->FindBone("tail"));
        // Here the pose and the transform part: the transform keeps the position that other code
        // gave the tail, while the pose shows the bone at its rest, and from frame 40 on with the
        // rotation of wag.
        EXPECT_TRUE(sameBits(posed[tailBone], frame >= 40 ? at("tail") : rest.Bones[tailBone])) << frame;
    }
    graph->Destroy();
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAndKeepsTheBoneAtRest) {
    Rig rig;
    rig.animator->SetRootMotionBone("arm");
    rig.animator->SetApplyRootMotion(true);
    // The turn by 90 degrees makes the slide along the object's own x a move along negative z in
    // the world, so the check also covers the turning of the motion by the object.
    rig.root->GetTransform()->SetRotation(AngleAxis(90, Axis::Up));
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto walk = New<ClipPlayable>(Slide("walk", 1, true, 2));
    graph->SetOutput(rig.animator, walk);
    // 1.5 s in steps of 0.25 s cross the loop at 1 s. The motion has to go on there and not jump
    // back by 2: one and a half times 2 makes 3.
    for (int i = 0; i < 6; ++i) graph->Evaluate(0.25f);
    EXPECT_THAT(rig.root->GetTransform()->Position(), Near(Vector3(0, 0, -3))) << "1.5 loops of 2, turned to face x";
    // The movement of the bone has gone into the object; left on the arm as well, it would count
    // twice.
    EXPECT_EQ(ArmX(rig), 0);
}

TEST_F(AnimatorTest, APoseAllocatesNothingOnceWarm) {
    Rig rig;
    rig.animator->SetController(Fighter(false));
    Step(3);
    rig.animator->SetTrigger("Attack");
    Step(40);
    // Counts from here on, after one attack has already run. The second one takes the same way
    // through the states, so whatever had to grow has grown.
    AllocationCounter counter;
    rig.animator->SetTrigger("Attack");
    Step(40);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(AnimatorTest, AFirstTransitionAllocatesNothing) {
    Rig rig;
    rig.animator->SetController(Fighter(false));
    Step(3);
    // Idle alone so far: the fade into Attack poses a second state for the first time.
    AllocationCounter counter;
    // The trigger is set while counting, so setting it must not allocate either.
    rig.animator->SetTrigger("Attack");
    Step(40);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(AnimatorTest, AGraphPosesEveryInputThatItHoldsWithoutGrowing) {
    Rig rig;
    auto graph = New<AnimationGraph>(AnimationTimeMode::Manual);
    auto top = New<AnimationMixer>(MixMode::Layered, 3);
    // A mixer inside a mixer, with an additive clip beside it, so that one evaluation needs a
    // nested blend and an additive layer together. The room for both has to be there after the
    // first evaluation, in which they still weigh nothing.
    auto inner = New<AnimationMixer>(MixMode::Layered, 2);
    inner->Connect(0, New<ClipPlayable>(Slide("walk", 1, true)));
    inner->Connect(1, New<ClipPlayable>(Slide("run", 1, true, 3)));
    top->Connect(0, New<ClipPlayable>(Slide("idle", 1, true, 0.5f)));
    top->Connect(1, inner);
    top->Connect(2, New<ClipPlayable>(Slide("nod", 1, false, 10)));
    top->SetInputAdditive(2, true);
    top->SetInputWeight(0, 1);
    graph->SetOutput(rig.animator, top);
    // Only the idle clip weighs anything: the first evaluation poses it alone.
    graph->Evaluate(0.1f);

    AllocationCounter counter;
    // Every input comes up from 0, and the covering one steps back, so that each node is posed and blended at once.
    top->SetInputWeight(0, 0.5f);
    top->SetInputWeight(1, 0.5f);
    top->SetInputWeight(2, 0.2f);
    inner->SetInputWeight(0, 0.5f);
    inner->SetInputWeight(1, 0.5f);
    graph->Evaluate(0.1f);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(ArmX(rig), 0.0f);
}
