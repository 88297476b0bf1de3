/*
 * Plays sliding clips through an AnimationBehaviour on a unit whose Animator sits on a child
 * model, and checks blending, root motion and retargeted turns. A test starts clips with
 * PlayClip(), steps frames, then reads the returned entries or the transforms that the clips
 * moved. Entries stay in the player once faded, which is why the blending test compares them by
 * identity.
 */
#include "fx/animation/animation_behaviour.h"

#include <gmock/gmock.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace engine;
using test::Near;

namespace {

/// Moves a bone along an axis to `to` over one second.
Ref<AnimationClip> Slide(const std::string& bone, Vector3 to) {
    auto clip = New<AnimationClip>();
    clip->SetTracks({{.Bone = bone, .Positions = {{0, {0, 0, 0}}, {1, to}}}}, {});
    return clip;
}

class AnimationBehaviourTest : public EngineTest {
protected:
    // Members are initialised in declaration order, so the unit stands before the model below it,
    // and both before the lambda that gives the model its Animator and then the unit its player.
    Ref<SceneObject> unit = SceneObject::Create("Unit");
    Ref<SceneObject> model = SceneObject::Create("Model", unit->GetTransform());
    Ref<Transform> arm = SceneObject::Create("arm", model->GetTransform())->GetTransform();
    Ref<Transform> root = SceneObject::Create("bn_motionRoot01", model->GetTransform())->GetTransform();
    Ref<AnimationBehaviour> player = [this] {
        model->AddComponent<Animator>();
        return unit->AddComponent<AnimationBehaviour>();
    }();
};

TEST_F(AnimationBehaviourTest, ACrossFadeKeepsTheWeightsAtOneAndReusesOnlyFadedEntries) {
    const auto walk = Slide("arm", {1, 0, 0});
    const auto run = Slide("arm", {3, 0, 0});
    const auto first = player->PlayClip(walk, 0, 0.5f, 1, false);
    EXPECT_FLOAT_EQ(first->m_Weight, 1) << "without a blend the clip shows alone at once";
    const auto second = player->PlayClip(run, 0.3f, 0, 1, false);
    EXPECT_FLOAT_EQ(second->m_Weight, 0);
    // Nine frames are 0.15 s, half of the 0.3 s blend, so both weights are near 0.5; the twelve
    // that follow bring it to 0.35 s, past the end.
    Step(9, 1.0f / 60);
    EXPECT_NEAR(second->m_Weight, 0.5f, 0.02f);
    EXPECT_NEAR(first->m_Weight + second->m_Weight, 1, 1e-5f);
    EXPECT_EQ(first->m_Playable->GetPlayState(), AnimationPlayable::PlayState::Paused) << "the old clip is paused";
    Step(12, 1.0f / 60);
    EXPECT_NEAR(second->m_Weight, 1, 1e-5f);
    EXPECT_NEAR(first->m_Weight, 0, 1e-5f);

    EXPECT_EQ(player->PlayClip(walk, 0.2f, 0, 1, false), first) << "a faded entry of the same clip is taken again";
    EXPECT_NE(player->PlayClip(run, 0.2f, 0, 1, false), second)
        << "one that still shows gets a second entry for the same clip";
    EXPECT_EQ(player->Playables().size(), 3u) << "entries stay, at weight 0";
}

TEST_F(AnimationBehaviourTest, ReplacingARootMotionClipMovesTheObjectToWhereTheClipTookTheModel) {
    player->PlayClip(Slide("bn_motionRoot01", {0, 0, 2}), 0, 0, 1, true);
    EXPECT_NEAR(player->GetRootMotionDistance(), 2, 1e-4f);
    EXPECT_THAT(player->GetRootMotionDirection(), Near(Axis::Forward));
    Step(30, 1.0f / 60);
    // Read before the next PlayClip(), which shifts the unit. Half a second of a two-unit slide
    // puts the bone near z 1.
    const Vector3 reached = root->Position();
    ASSERT_GT(reached.z, 0.5f);
    player->PlayClip(Slide("arm", {1, 0, 0}), 0, 0, 1, false);
    EXPECT_THAT(unit->GetTransform()->Position(), Near(reached));
    EXPECT_FLOAT_EQ(player->GetRootMotionDistance(), 0) << "the new clip has no root motion";
}

TEST_F(AnimationBehaviourTest, ATurnThatNeedsATiltIsStoredWithAnError) {
    player->PlayClip(Slide("arm", {1, 0, 0}), 0, 0, 1, false);
    player->SetRetargetRotation({0, 0, 0}, 1, 0);
    Step();
    EXPECT_THAT(player->GetTransform()->Forward(), Near(Axis::Forward)) << "no facing, no turn";
    // The direction (0, 1, 1) rises 45 degrees, a pitch of -45 that reads as 315. The yaw is 0, so
    // the error shows the tilt alone.
    player->SetRetargetRotation({0, 1, 1}, 1, 0);
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre("AnimationBehaviour.SetRetargetRotation() Bad angles 315, 0, 0",
                                     "AnimationBehaviour.SetRetargetRotation() REALLY Bad angles 315, 0, 0"));
    Step(30, 1.0f / 60);
    EXPECT_GT(Angle(model->GetTransform()->Forward(), Axis::Forward), 5) << "it still turns the model";
}

} // namespace
