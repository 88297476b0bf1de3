/*
 * Drives an animation track by hand through initialise, start, update and end, and checks how long
 * it lasts and whose playback its end pauses. RunUntilItEnds() pairs a frame of the engine with an
 * update of the track until the update returns false. Both tests put an Animator on the model
 * before OnInitialize(), and reach the playing entry through Playing(). The second test also plays
 * clips on the unit's player directly, past the track.
 */
#include "fx/animation/animation_tracks.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/reflect/serializer.h"
#include "engine/reflect/value.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

/// The track with its steps in reach, as its act graph would call them.
struct OpenAnimationTrack : AnimationTrack {
    using AnimationTrack::OnEnd;
    using AnimationTrack::OnInitialize;
    using AnimationTrack::OnStart;
    using AnimationTrack::OnUpdate;

    // The end time goes in through the reflected reader under its authored name, while clip and
    // speed are set as members.
    OpenAnimationTrack(Ref<AnimationClip> clip, float speed, float endTime) {
        m_Animation = std::move(clip);
        m_Speed = speed;
        ReadJson(Json::Object({{"EndTime", endTime}}), Value::Of(*this), ReadOptions::Authored());
    }
    const Ref<AnimationBehaviour2::PlayClip>& Playing() const { return m_Playable; }
};

Ref<AnimationClip> Clip(bool loop) {
    auto clip = New<AnimationClip>();
    clip->SetTracks({{.Bone = "arm", .Positions = {{0, {0, 0, 0}}, {1.2f, {1, 0, 0}}}}}, {});
    clip->SetLooping(loop);
    return clip;
}

/// Steps frames, updating the track after each, until it ends; the seconds that took, or -1 after two seconds.
float RunUntilItEnds(OpenAnimationTrack& track) {
    // The engine steps first, so the track is asked about a frame that has already run. The
    // earliest answer is one frame's time, which keeps -1 distinct.
    for (int frame = 1; frame <= 120; ++frame) {
        EngineTest::Step();
        if (!track.OnUpdate(frame * EngineTest::FrameSeconds))
            return static_cast<float>(frame) * EngineTest::FrameSeconds;
    }
    return -1;
}

} // namespace

class AnimationTracksTest : public EngineTest {
protected:
    Ref<SceneObject> unit = SceneObject::Create("Unit");
    Ref<Transform> arm =
        SceneObject::Create("arm", SceneObject::Create("Model", unit->GetTransform())->GetTransform())->GetTransform();
};

TEST_F(AnimationTracksTest, ANegativeEndTimeLastsAsLongAsTheClipAtItsSpeed) {
    unit->GetTransform()->GetChild(0)->GetSceneObject()->AddComponent<Animator>();
    const auto params = New<GOParams>(unit);

    const auto once = New<OpenAnimationTrack>(Clip(false), 2, -1);
    ASSERT_TRUE(once->OnInitialize(params));
    once->OnStart();
    // The clip's last key is at 1.2 s, and speed 2 brings that to 0.6 s.
    EXPECT_NEAR(RunUntilItEnds(*once), 0.6f, 0.05f);
    once->OnEnd();
    const double frozen = once->Playing()->m_Playable->Time();
    Step(5);
    EXPECT_EQ(once->Playing()->m_Playable->Time(), frozen) << "an ended track leaves the model in its pose";

    const auto looping = New<OpenAnimationTrack>(Clip(true), 2, -1);
    ASSERT_TRUE(looping->OnInitialize(params));
    looping->OnStart();
    EXPECT_EQ(RunUntilItEnds(*looping), -1) << "a looping clip never ends it";

    EXPECT_FALSE(New<OpenAnimationTrack>(nullptr, 1, -1)->OnInitialize(params)) << "a track needs a clip";
}

TEST_F(AnimationTracksTest, AnEntryHandedToALaterPlayIsNoLongerTheTracksToPause) {
    unit->GetTransform()->GetChild(0)->GetSceneObject()->AddComponent<Animator>();
    const auto params = New<GOParams>(unit);
    const auto clip = Clip(false);
    const auto track = New<OpenAnimationTrack>(clip, 1, -1);
    ASSERT_TRUE(track->OnInitialize(params));
    track->OnStart();
    const Ref<AnimationBehaviour2::PlayClip> entry = track->Playing();
    ASSERT_TRUE(entry);
    Step(2);

    // Another clip takes over, and then a later play of the track's clip takes its free entry again.
    const auto player = unit->GetComponent<AnimationBehaviour2>();
    player->Play(Clip(true), 0, 0, 1, false);
    // With no blend the looping clip leaves the first entry at weight 0 at once, so this play
    // takes it back, and the track's reference now points at someone else's playback.
    ASSERT_EQ(player->Play(clip, 0, 0, 1, false), entry);

    // A time of 0.1 s is far short of the clip's 1.2 s, so the false can't come from the end time.
    EXPECT_FALSE(track->OnUpdate(0.1f)) << "its own play is over";
    track->OnEnd();
    const double time = entry->m_Playable->Time();
    Step(3);
    EXPECT_GT(entry->m_Playable->Time(), time) << "the later play goes on";
}
