/*
 * Tests how clips are stacked, faded, retargeted, tweaked and layered, by moving a single bone and
 * reading its position. Slide makes clips whose position tells the time played, so a wrong time or
 * weight shows up as a wrong x. Most tests use the fixture's unit, model and arm; the retarget and
 * the layering tests build their own objects. Frames are stepped by hand, so fades end after a
 * known number of them.
 */
#include "fx/animation/animation_behaviour2.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "fx/animation/additve_animation_mixer.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

/// Moves "arm" along x to `to` over one second.
Ref<AnimationClip> Slide(float to, bool loop = false, float length = 1) {
    auto clip = New<AnimationClip>();
    // The two keys make x equal to `to` * time / length: Slide(3) is at 0.45 after 0.15 s. The
    // track finds its bone by name, so the objects in these tests must be called "arm".
    clip->SetTracks({{.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {length, {to, 0, 0}}}}}, {});
    clip->SetLooping(loop);
    return clip;
}

class AnimationBehaviour2Test : public EngineTest {
protected:
    float ArmX() const { return arm->LocalPosition().x; }

    Ref<SceneObject> unit = SceneObject::Create("Unit");
    Ref<SceneObject> model = SceneObject::Create("Model", unit->GetTransform());
    Ref<Transform> arm = SceneObject::Create("arm", model->GetTransform())->GetTransform();
    // Members are initialised in the order they are declared, so this runs last: the model has its
    // arm, and gets its Animator, before the player is added to the unit.
    Ref<AnimationBehaviour2> player = [this] {
        model->AddComponent<Animator>();
        return unit->AddComponent<AnimationBehaviour2>();
    }();
};

} // namespace

TEST_F(AnimationBehaviour2Test, ACrossFadeFreezesTheOldClipAndDropsItWhenDone) {
    const auto walk = Slide(1, true);
    // After the clip come the fade time, the start time and the speed. Starting 0.5 s into
    // Slide(1) puts the arm at 0.5.
    const auto first = player->Play(walk, 0, 0.5f, 1, false);
    EXPECT_FLOAT_EQ(ArmX(), 0.5f) << "the first request shows at once";
    const auto second = player->Play(Slide(3), 0.3f, 0, 1, false);
    EXPECT_EQ(player->Stack().size(), 2u);
    // Nine frames of 1/60 s are 0.15 s, half of the 0.3 s fade; the next nine complete it.
    Step(9, 1.0f / 60);
    EXPECT_NEAR(second->m_Weight, 0.5f, 0.02f);
    // Walk frozen at 0.5; the new clip at 0.15 s shows 0.45, half over it.
    EXPECT_NEAR(ArmX(), 0.5f + (0.45f - 0.5f) * second->m_Weight, 0.01f);
    Step(9, 1.0f / 60);
    EXPECT_FLOAT_EQ(second->m_Weight, 1);
    EXPECT_EQ(player->Stack().size(), 1u);
    EXPECT_FALSE(first->IsValid()) << "the walk left the stack and may be reused";

    const auto again = player->Play(Slide(3), 0.2f, 0, 1, false);
    EXPECT_NE(again, second) << "a clip that is on the stack is never taken from it";
    // The test still holds the first result, so equality shows that the same object was handed out
    // again for the same clip.
    EXPECT_EQ(player->Play(walk, 0, 0, 1, false), first) << "one that left it is";
    EXPECT_EQ(player->Stack().size(), 1u) << "a request without a fade clears the stack";
}

TEST_F(AnimationBehaviour2Test, ARetargetCarriesTheModelAndTheNextPlayPutsItBack) {
    const Ref<SceneObject> mover = SceneObject::Create("Mover");
    const Ref<SceneObject> body = SceneObject::Create("Body", mover->GetTransform());
    // The motion root lies 1 along z from the body, which is why the frame is expected at -1
    // below: 1 - 1 puts the root back on the mover.
    SceneObject::Create("bn_root01", body->GetTransform())->GetTransform()->SetLocalPosition({0, 0, 1});
    SceneObject::Create("arm", body->GetTransform());
    body->AddComponent<Animator>();
    const auto retargeting = mover->AddComponent<AnimationBehaviour2>();
    // This is read after the player was added, since adding it changes the body's parent.
    const Ref<Transform> frame = body->GetTransform()->Parent();
    ASSERT_NE(frame, mover->GetTransform()) << "the player puts a frame of its own between the model and the object";

    retargeting->Play(Slide(1), 0, 0, 1, false);
    retargeting->SetRetargetPosition({2, 0, 0}, 1, 0);
    retargeting->SetRetargetRotation({1, 0, 0, 0}, 1, 0);
    Step(3, 0.1f);
    EXPECT_GT(mover->GetTransform()->Position().x, 0.1f) << "the object heads for the place";
    EXPECT_NEAR(frame->LocalPosition().z, -1, 1e-4f) << "the frame keeps the motion root on the object";

    retargeting->Play(Slide(1), 0, 0, 1, false);
    Step();
    EXPECT_EQ(frame->LocalPosition(), Vector3(0)) << "a play without a retarget puts the model back";
    EXPECT_EQ(frame->LocalRotation(), Quaternion(1, 0, 0, 0));
    // The place reached so far is kept; the object must stay there and not go on towards x = 2.
    const Vector3 stopped = mover->GetTransform()->Position();
    Step(3, 0.1f);
    EXPECT_EQ(mover->GetTransform()->Position(), stopped);
    EXPECT_EQ(frame->LocalPosition(), Vector3(0));
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(AnimationBehaviour2Test, PlaysFasterThanTheirFadesKeepTheStacksRoom) {
    const auto run = Slide(1, true);
    player->Play(run, 0, 0, 1, false);
    // A play every frame with a fade of nine: no fade ends, and each layer freezes one frame into the clip.
    const auto replay = [&] {
        player->Play(run, 0.15f, 0, 1, false);
        Step(1, 1.0f / 60);
    };
    // Twenty plays bring the stack to its full eight entries first, so that the count below covers
    // only the steady state.
    for (int i = 0; i < 20; ++i) replay();
    EXPECT_EQ(player->Stack().size(), 8u);
    const AllocationCounter allocations(AllocationCounter::Report::ShowFirst);
    for (int i = 0; i < 40; ++i) replay();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(player->Stack().size(), 8u);
    // Every layer shows the same pose; a base that lost its full weight would let the rest pose through.
    EXPECT_NEAR(ArmX(), 1.0f / 60, 0.001f);
    // Ten frames outlast the fade of nine, so the newest clip reaches full weight and the layers
    // under it can go.
    Step(10, 1.0f / 60);
    EXPECT_EQ(player->Stack().size(), 1u) << "the last fade still ends";
    EXPECT_FLOAT_EQ(player->Stack().back()->m_Weight, 1);
}

TEST_F(AnimationBehaviour2Test, SpeedAppliesToTheTopClipAndTweaksNeedOne) {
    // Nothing is playing yet, so this tweak is dropped and the clip played next has none.
    player->AddTweak(New<SimpleTweak>());
    const auto walk = player->Play(Slide(1, true), 0, 0, 1, false);
    EXPECT_TRUE(walk->m_Tweaks.empty());
    player->SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(walk->m_Playable->Speed(), 0.5f);
    // The player's speed multiplies the one asked for: 2 * 0.5 = 1. The walk below keeps the 0.5
    // it was given while it was on top.
    const auto run = player->Play(Slide(1, true), 0.1f, 0, 2, false);
    EXPECT_FLOAT_EQ(run->m_Playable->Speed(), 1);
    EXPECT_FLOAT_EQ(walk->m_Playable->Speed(), 0.5f);
}

TEST_F(AnimationBehaviour2Test, ATweakOfNoBlendTimeIsWholeAtOnce) {
    // Slide(0) holds the arm at the origin, so the height comes from the tweak alone.
    player->Play(Slide(0), 0, 0, 1, false);
    auto tweak = New<SimpleTweak>();
    tweak->Joint = arm;
    tweak->m_Translation = {0, 2, 0};
    player->AddTweak(tweak);
    Step();
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 2) << "no division by a blend time of 0";
}

TEST_F(AnimationBehaviour2Test, AdditiveClipsFadeOnTheirOwnClockAndLeave) {
    player->Play(Slide(0), 0, 0, 1, false);
    AdditveAnimationMixer& mixer = *player->AdditiveMixer();
    // Here the start time comes before the fade-in, the other way round from the player's Play.
    // The third call therefore starts at 2 s in a clip of 1 s.
    mixer.Play(Slide(2, false, 0.5f), 0, 0, -1, 0, 1);
    mixer.Play(Slide(1), 0, 0.5f, -1, 0.5f, 1);
    mixer.Play(Slide(1), 2, 0, -1, 0, 1);
    ASSERT_EQ(mixer.Clips().size(), 2u) << "a start past the end is ignored";
    EXPECT_FLOAT_EQ(mixer.Clips()[0].m_Weight, 1) << "no fade-in: full weight at once";
    EXPECT_EQ(mixer.Clips()[1].m_Index, mixer.Clips()[0].m_Index + 1);
    // Fifteen frames are 0.25 s, half of the second clip's fade-in of 0.5 s.
    Step(15, 1.0f / 60);
    EXPECT_NEAR(mixer.Clips()[1].m_Weight, 0.5f, 0.05f);
    // By now 35 frames, about 0.58 s, have passed: beyond the end of the 0.5 s clip, but not of
    // the 1 s one.
    Step(20, 1.0f / 60);
    EXPECT_EQ(mixer.Clips().size(), 1u) << "the short clip left after its end";
    EXPECT_TRUE(std::isfinite(ArmX()));
}

class AdditiveLayeringTest : public EngineTest {};

TEST_F(AdditiveLayeringTest, TheAddedClipRidesOnTheMainOneByTheSceneWeightClampedToOne) {
    const auto model = SceneObject::Create("Model");
    const Ref<Transform> arm = SceneObject::Create("arm", model->GetTransform())->GetTransform();
    auto hold = New<AnimationClip>();
    // Two equal keys keep the arm at 1, so whatever goes beyond that is the added clip's share.
    hold->SetTracks({{.Bone = "arm", .Positions = {{0, {1, 0, 0}}, {1, {1, 0, 0}}}}}, {});
    hold->SetLooping(true);
    const auto layered = model->AddComponent<AdditiveAnimationTest>();
    test::SetField(*layered, "m_MainClip", hold);
    test::SetField(*layered, "m_AddClip", Slide(2, true));
    Step(10);
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, 1) << "at weight 0 only the main clip shows";

    // The weight is out of range on purpose; the frames that follow must write it back as 1.
    test::SetField(*layered, "m_Weight", 3.0f);
    Step(20);
    EXPECT_FLOAT_EQ(test::GetField<float>(*layered, "m_Weight"), 1);
    // The added clip sits one level down: input 1 of the outer mixer is a mixer of its own, with
    // the clip as its input 0.
    const auto added = Cast<ClipPlayable>(Cast<AnimationMixer>(layered->Mixer()->GetInput(1))->GetInput(0));
    // At full weight the slide adds 2 units per second to the held 1, so a clip time of 0.25 s
    // would give 1.5.
    EXPECT_NEAR(arm->LocalPosition().x, 1 + 2 * added->PreviousTime(), 0.05f) << "the slide from its first key on top";

    // The graph is held here because it is asked about its validity after the component has let it
    // go.
    const Ref<AnimationGraph> graph = layered->Graph();
    model->SetActive(false);
    EXPECT_FALSE(graph->IsValid()) << "its graph goes when it is disabled";
}
