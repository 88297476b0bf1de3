/*
 * Checks three components that act on transforms or on an object's active state: a spinner, a bone
 * scaler and a driver for effects with an animator. The authored fields of the first two are read
 * in from JSON after the component is added and before anything uses them. The effect test runs
 * one controller through both kinds of stop.
 */
#include "fx/animation/transform_behaviours.h"

#include "combat/units/presentation/unit_model_behaviour.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/reflect/serializer.h"
#include "engine/reflect/value.h"
#include "engine/scene/time.h"
#include "fx/animation/fx_animator_controller.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace engine;
using test::Near;

class TransformBehavioursTest : public EngineTest {};

TEST_F(TransformBehavioursTest, ASpinnerTurnsByFixedStepsWhateverAnimationWrites) {
    const auto top = SceneObject::Create("Top");
    top->GetTransform()->SetLocalRotation(AngleAxis(30, Axis::Right));
    const auto spinner = top->AddComponent<LocalSpaceRotateBehaviour>();
    ReadJson(Json::Parse(R"({"m_Speed": 90})"), Value::Of(*spinner), ReadOptions::Authored());
    StepFor(1);
    // At 90 degrees a second the tolerance of 2 degrees is about 0.022 s of turning, while the 30
    // degree tilt set above would fail it by far.
    EXPECT_NEAR(Angle(top->GetTransform()->LocalRotation(), AngleAxis(90, Axis::Up)), 0, 2.0f)
        << "a quarter turn in a second, from the identity rather than the authored rotation";
}

TEST_F(TransformBehavioursTest, ABoneScalerScalesOnlyABoneThatTheModelHas) {
    const auto model = SceneObject::Create("Model");
    const auto head = SceneObject::Create("Scale_Node_Head01", model->GetTransform())->GetTransform();
    const auto scaler = model->AddComponent<BoneScaler>();
    ReadJson(Json::Parse(R"({"m_Scale": [2, 2, 2]})"), Value::Of(*scaler), ReadOptions::Authored());
    // Added last, since the scalers are asked at this point: a scale read in later would come too
    // late.
    model->AddComponent<UnitModelBehaviour>();
    EXPECT_THAT(head->LocalScale(), Near(Vector3(2))) << "the model asks its scalers when it is made";

    const auto bare = SceneObject::Create("Bare");
    const auto other = SceneObject::Create("Head", bare->GetTransform())->GetTransform();
    const auto unmatched = bare->AddComponent<BoneScaler>();
    ReadJson(Json::Parse(R"({"m_Scale": [3, 3, 3]})"), Value::Of(*unmatched), ReadOptions::Authored());
    bare->AddComponent<UnitModelBehaviour>();
    EXPECT_THAT(other->LocalScale(), Near(Vector3(1))) << "a model without the bone is left alone";
}

TEST_F(TransformBehavioursTest, AnEffectWithAStopTriggerPlaysItsOutroUnlessKilled) {
    auto outro = New<AnimationClip>();
    // No tracks, only a length of 0.5 s, which both states use: the loop repeats it and the outro
    // plays it once.
    outro->SetTracks({}, {}, 0.5f);
    auto controller = New<AnimatorController>();
    controller->Parameters = {{.Name = "Stop", .Type = AnimatorParameterType::Trigger}};
    AnimatorState loop{.Name = "Loop", .Clip = outro, .Loop = true};
    loop.Transitions.push_back({.To = "Outro", .Conditions = {{.Parameter = "Stop"}}});
    // The layer copies loop, so the transition has to be in it by now.
    controller->Layers.push_back({.Name = "Base", .States = {loop, {.Name = "Outro", .Clip = outro}}});

    for (const bool kill : {false, true}) {
        const auto effect = SceneObject::Create("Effect");
        effect->AddComponent<Animator>()->SetController(controller);
        const auto driver = effect->AddComponent<FXAnimatorController>();
        effect->SetActive(false);
        driver->OnPlay(nullptr);
        StepFor(1);
        EXPECT_TRUE(effect->ActiveSelf()) << "a looping state keeps it";
        // A soft stop fires the trigger and leaves the object active for the 0.5 s outro, which
        // the 0.7 s below outlast; a kill switches it off at once.
        driver->OnStop(kill);
        EXPECT_EQ(effect->ActiveSelf(), !kill);
        EXPECT_EQ(driver->KeepAlive(), !kill);
        StepFor(0.7f);
        EXPECT_FALSE(effect->ActiveSelf()) << "the outro has ended";
    }
}
