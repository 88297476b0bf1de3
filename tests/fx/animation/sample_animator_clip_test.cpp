/*
 * Checks a component that poses a model from one clip at a given time, and two UI animation steps,
 * one that samples a clip and one that fires an animator trigger. The steps are made by class name
 * and filled in through reflected fields, then run through a player with Play(), UpdatePlaying()
 * and, for the clip, Stop(). The clips slide the "arm" bone at two units a second, so its x
 * position tells which clip time was sampled.
 */
#include "fx/animation/sample_animator_clip.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/reflect/value.h"
#include "support/engine_test.h"
#include "ui/animation/dererev.h"

using namespace engine;
using testing::HasSubstr;

namespace {

/// Moves the child "arm" from x 0 to 2 in one second.
Ref<AnimationClip> Reach() {
    auto clip = New<AnimationClip>();
    clip->SetTracks({{.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {1, {2, 0, 0}}}}}, {});
    return clip;
}

struct Model {
    Ref<SceneObject> root = SceneObject::Create("Chest");
    // Created after root, which it takes as its parent; swapping the two members would read root
    // before it is initialised.
    Ref<Transform> arm = SceneObject::Create("arm", root->GetTransform())->GetTransform();
};

/// A step of the UI animation system, made by its class name, with some of its fields set.
Ref<DererevBase> MakeStep(std::string_view kind, const std::function<void(const Value&)>& fill) {
    auto step = Cast<DererevBase>(TypeTable::Find(kind)->Create());
    fill(Value::Of(*step));
    return step;
}

Value FieldOf(const Value& object, std::string_view name) {
    return object.GetType().FindField(name)->Of(object);
}

} // namespace

class SampleAnimatorClipTest : public EngineTest {};

TEST_F(SampleAnimatorClipTest, PosesOnlyItsOwnClipAndTakesThePlaceOfAController) {
    Model model;
    const auto animator = model.root->AddComponent<Animator>();
    auto controller = New<AnimatorController>();
    controller->SetName("Chest");
    animator->SetController(controller);
    // Added after the controller is set, since the replacement and its warning are what is
    // checked.
    const auto sampler = model.root->AddComponent<Core::SampleAnimatorClip>();
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("stomping AnimatorController Chest attached to Chest")));
    EXPECT_FALSE(animator->Controller());

    const auto clip = Reach();
    sampler->SetClip(clip);
    sampler->SampleClip(clip, 0.25f);
    EXPECT_FLOAT_EQ(model.arm->LocalPosition().x, 0.5f);
    // A second Reach() has the same tracks but is another object; at time 1 it would put the arm
    // at x 2 if clips were matched by content.
    sampler->SampleClip(Reach(), 1);
    EXPECT_FLOAT_EQ(model.arm->LocalPosition().x, 0.5f) << "another clip is ignored";
    Step(10);
    EXPECT_FLOAT_EQ(model.arm->LocalPosition().x, 0.5f) << "frames do not move it";
    sampler->SetEnabled(false);
    sampler->SampleClip(clip, 1);
    EXPECT_FLOAT_EQ(model.arm->LocalPosition().x, 0.5f) << "disabling forgets the clip";
}

TEST_F(SampleAnimatorClipTest, TheClipStepSamplesOverItsDurationAndCompletesWhenAsked) {
    Model model;
    const auto clip = Reach();
    for (const bool complete : {false, true}) {
        const auto step = MakeStep("DererevAnimationClip", [&](const Value& fields) {
            FieldOf(fields, "m_Clip").SetTarget(clip);
            FieldOf(fields, "m_Speed").SetNumber(2);
            FieldOf(fields, "m_CompleteOnInterupt").As<bool>() = complete;
        });
        float seconds = 0;
        EXPECT_EQ(step->GetEditorDuration(seconds), RizevDurationType::Fixed);
        EXPECT_FLOAT_EQ(seconds, 0.5f) << "the clip's length at double speed";

        const auto player = step->CreatePlayer({}, model.root);
        player->Play(nullptr, 0);
        // A quarter of a second at speed 2 is 0.5 s of clip time, which puts the arm at x 1.
        // Stopping then either jumps to the clip's end at x 2 or leaves the arm where it is.
        player->UpdatePlaying(0.25f);
        EXPECT_NEAR(model.arm->LocalPosition().x, 1, 1e-3f) << "half way through the clip";
        player->Stop();
        EXPECT_NEAR(model.arm->LocalPosition().x, complete ? 2 : 1, 1e-3f) << complete;
    }
}

TEST_F(SampleAnimatorClipTest, TheTriggerStepReachesOnlyAnimatorsThatHaveTheTrigger) {
    Model model;
    auto controller = New<AnimatorController>();
    controller->Parameters = {{.Name = "Open", .Type = AnimatorParameterType::Trigger}};
    AnimatorState closed{.Name = "Closed"};
    closed.Transitions.push_back({.To = "Open", .Conditions = {{.Parameter = "Open"}}});
    // The state list takes a copy of closed, so its transition has to be added before this.
    controller->Layers.push_back({.Name = "Base", .States = {closed, {.Name = "Open"}}});
    const auto lid = model.arm->GetSceneObject()->AddComponent<Animator>();
    lid->SetController(controller);
    // In manual mode the frames don't advance this animator; the trigger waits for the Update()
    // call below, where a step of 0 seconds is enough to take the transition.
    lid->SetUpdateMode(AnimationTimeMode::Manual);
    model.root->AddComponent<Animator>(); // has no parameters at all

    const auto step = MakeStep("DererevAnimatorTrigger", [](const Value& fields) {
        FieldOf(fields, "m_TriggerName").As<std::string>() = "Open";
    });
    const auto player = step->CreatePlayer({}, model.root);
    player->Play(nullptr, 0);
    player->UpdatePlaying(0);
    player->UpdatePlaying(0.1f);
    EXPECT_FALSE(player->IsPlaying()) << "done at the update after its start";
    lid->Update(0);
    EXPECT_TRUE(lid->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << "the animator without the trigger was left out";
}
