#include <gmock/gmock.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/reflect/type.h"
#include "engine/reflect/value.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;

class AudioTest : public EngineTest {
protected:
    static Ref<AudioClip> Clip(std::vector<float> levels) {
        return New<AudioClip>(Sound(levels.begin(), levels.end()));
    }

    static Ref<AudioSource> Source(const Ref<AudioClip>& clip) {
        const auto source = SceneObject::Create("Sound")->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
};

/// Takes the device's place.
class MixingTest : public AudioTest {
protected:
    MixingTest() { AudioOutput::Shared().SetDriven(true); }

    /// The left channel of the next frames; then a game frame passes.
    static std::vector<float> Hear(size_t count) {
        Sound frames(count);
        AudioOutput::Shared().Mix(frames);
        Step();
        std::vector<float> levels;
        for (const AudioFrame& frame : frames) levels.push_back(frame.x);
        return levels;
    }
};

TEST_F(MixingTest, ClipsScheduledBackToBackMeetToTheSample) {
    Hear(12345);
    const auto first = Clip(std::vector(1001, 0.25f));
    const double start = AudioOutput::Time() + 0.1;
    Source(first)->PlayScheduled(start);
    Source(Clip(std::vector(777, 0.5f)))->PlayScheduled(start + first->Length());

    std::vector<float> heard;
    while (heard.size() < 7000) std::ranges::copy(Hear(350), std::back_inserter(heard));
    std::vector<float> expected(7000);
    std::fill_n(std::fill_n(expected.begin() + 4800, 1001, 0.25f), 777, 0.5f);
    EXPECT_EQ(heard, expected);
}

TEST_F(AudioTest, VoicesAreFoundHoweverUnevenlyTheirIdsLie) {
    AudioOutput& output = AudioOutput::Shared();
    std::vector<AudioOutput::VoiceId> ids;
    for (int i = 0; i < 300; ++i) {
        Voice voice{.Length = 100, .Loop = true};
        ids.push_back(output.Add(voice));
    }
    // A dense run at the front and a sparse tail, with the removed ones let go of between.
    std::vector<bool> held(ids.size(), true);
    for (size_t i = 40; i < ids.size(); ++i) {
        if (i % 7 != 0 && i != ids.size() - 1) held[i] = false;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!held[i]) output.Remove(ids[i]);
    }
    output.Tick(0);
    // Then some removed without a tick: they stay in the list, marked.
    for (const size_t i : {0, 1, 39, 42, 287}) {
        output.Remove(ids[i]);
        held[i] = false;
    }
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(output.Has(ids[i]), held[i]) << i;
    EXPECT_FALSE(output.Has(0));
    EXPECT_FALSE(output.Has(ids.back() + 1));
    for (size_t i = 0; i < ids.size(); ++i) output.Remove(ids[i]);
    output.Tick(0);
}

/// A voice that is let go of gives its slot to the next one added; what still names the old voice must not reach the
/// new one, whether the list was closed up between them or not.
TEST_F(MixingTest, AStaleIdLeavesTheVoiceThatTookItsSlotAlone) {
    AudioOutput& output = AudioOutput::Shared();
    const auto samples = std::make_shared<const Sound>(100, AudioFrame{0.25f, 0.25f});
    for (const bool tickBetween : {false, true}) {
        SCOPED_TRACE(tickBetween);
        Voice first{.Samples = samples, .Length = 100, .Loop = true};
        Voice held = first;
        const AudioOutput::VoiceId before = output.Add(first);
        const AudioOutput::VoiceId kept = output.Add(held);
        output.Remove(before);
        if (tickBetween) output.Tick(0);
        Voice next = first;
        const AudioOutput::VoiceId reused = output.Add(next);
        EXPECT_GT(reused, kept);
        EXPECT_FALSE(output.Has(before));
        EXPECT_TRUE(output.Has(reused));

        Voice silent = first;
        silent.Gain = 0;
        output.Change(before, silent);
        output.Remove(before);
        EXPECT_TRUE(output.Has(reused));
        EXPECT_THAT(Hear(10), Each(FloatNear(0.5f, 1e-6f)));

        // And a source stopped twice, the second time after another took its voice's slot.
        const auto stopped = Source(Clip(std::vector(100, 0.25f)));
        stopped->SetLoop(true);
        stopped->Play();
        stopped->Stop();
        const auto playing = Source(Clip(std::vector(100, 0.125f)));
        playing->SetLoop(true);
        playing->Play();
        stopped->Stop();
        stopped->SetVolume(0);
        EXPECT_TRUE(playing->IsPlaying());
        EXPECT_FALSE(stopped->IsPlaying());
        EXPECT_THAT(Hear(10), Each(FloatNear(0.625f, 1e-6f)));
        playing->Stop();
        output.Remove(kept);
        output.Remove(reused);
        Hear(1);
    }
}

TEST_F(MixingTest, StoppingOneOfManyVoicesSilencesThatOneOnly) {
    // Levels that are powers of two, so each mix tells which voices are still in it.
    std::vector<Ref<AudioSource>> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(Source(Clip(std::vector(4000, static_cast<float>(1 << i) / 128))));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    Hear(100);
    EXPECT_THAT(Hear(10), Each(FloatNear(63.0f / 128, 1e-6f)));
    sources[2]->Stop();
    sources[2]->Stop();
    EXPECT_THAT(Hear(10), Each(FloatNear(59.0f / 128, 1e-6f)));
    sources[5]->SetVolume(0);
    sources[0]->Stop();
    Hear(10);
    EXPECT_THAT(Hear(10), Each(FloatNear(26.0f / 128, 1e-6f)));
    sources[2]->Play();
    Hear(10);
    EXPECT_THAT(Hear(10), Each(FloatNear(30.0f / 128, 1e-6f)));
}

/// Past the mixer's voice limit the lowest priority goes unheard first, and among equals the oldest; a voice left out
/// keeps its time and comes back when there is room.
TEST_F(MixingTest, PastTheVoiceLimitTheMixKeepsTheBestPriorityAndTheNewest) {
    const auto play = [](int priority, float level) {
        const auto source = Source(Clip(std::vector(48000, level / 1024)));
        source->SetLoop(true);
        source->SetPriority(priority);
        source->Play();
        return source;
    };
    // The music first, then more sounds than the mixer holds, then one that matters less than all of them.
    const auto music = play(0, 0.5f);
    std::vector<Ref<AudioSource>> sounds;
    for (int i = 0; i < AudioOutput::MaxVoices + 3; ++i) sounds.push_back(play(128, 1));
    play(200, 4);
    const auto heard = [](float level) { return Each(FloatNear(level / 1024, 1e-6f)); };
    Hear(1000);
    // The music and the newest 31 of the rest.
    EXPECT_THAT(Hear(10), heard(0.5f + 31));
    for (int i = 0; i < 4; ++i) sounds[sounds.size() - 1 - i]->Stop();
    // The oldest are heard again; the least still is not.
    Hear(1000);
    EXPECT_THAT(Hear(10), heard(0.5f + 31));
    sounds.front()->SetPriority(250);
    Hear(1000);
    EXPECT_THAT(Hear(10), heard(0.5f + 30 + 4));
    music->Stop();
    // Room for all: the one left out comes back where its time has got to, faded in.
    const std::vector<float> back = Hear(1024);
    EXPECT_LT(back.front(), back.back());
    EXPECT_THAT(Hear(10), heard(31 + 4));
}

/// A one-shot left out of the mix that would end before any heard voice makes room is dropped at the next frame, with
/// a device or without; a loop, or a one-shot that outlasts the heard ones, waits unheard and comes back.
TEST_F(AudioTest, PastTheVoiceLimitAOneShotThatCouldNotBeHeardIsDropped) {
    for (const bool driven : {true, false}) {
        SCOPED_TRACE(driven);
        AudioOutput::Shared().SetDriven(driven);
        const auto play = [](int frames, float level, bool loop) {
            const auto source = Source(Clip(std::vector(static_cast<size_t>(frames), level / 1024)));
            source->SetLoop(loop);
            source->Play();
            return source;
        };
        const auto outlasting = play(96000, 4, false);
        const auto looping = play(4800, 2, true);
        const auto shorter = play(4800, 1, false);
        std::vector<Ref<AudioSource>> newest;
        for (int i = 0; i < AudioOutput::MaxVoices; ++i) newest.push_back(play(19200, 1, false));
        Step();
        EXPECT_FALSE(shorter->IsPlaying());
        EXPECT_TRUE(outlasting->IsPlaying());
        EXPECT_TRUE(looping->IsPlaying());
        EXPECT_THAT(newest, Each(testing::Truly([](const Ref<AudioSource>& source) { return source->IsPlaying(); })));
        if (driven) {
            Sound frames(20000);
            AudioOutput::Shared().Mix(frames);
            EXPECT_THAT(frames[100].x, FloatNear(32.0f / 1024, 1e-6f));
            // The newest have ended: the two that waited are heard where their time has got to, faded in over a mix.
            Step();
            AudioOutput::Shared().Mix(frames);
            Sound after(10);
            AudioOutput::Shared().Mix(after);
            EXPECT_THAT(after, Each(testing::Field(&AudioFrame::x, FloatNear(6.0f / 1024, 1e-6f))));
        }
        for (const auto& source : {outlasting, looping}) source->Stop();
        for (const auto& source : newest) source->Stop();
        Step();
    }
}

TEST_F(MixingTest, PauseHoldsThePositionAndTheWait) {
    const auto source = Source(Clip({0.1f, 0.2f, 0.3f}));
    source->PlayDelayed(FramesToSeconds(2));
    for (const std::vector<float>& part : {std::vector{0.0f}, {0.0f, 0.1f}, {0.2f, 0.3f, 0.0f}}) {
        source->Pause();
        EXPECT_THAT(Hear(5), Each(0));
        EXPECT_FALSE(source->IsPlaying());
        source->UnPause();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(Hear(part.size()), part);
    }
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MixingTest, LoopPlaysItsLapOutAndOneShotsLieOverIt) {
    const auto source = Source(Clip({0.25f, 0.5f}));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip({0.25f, 4}), 0.5f);
    EXPECT_THAT(Hear(5), ElementsAre(0.375f, 1, 0.25f, 0.5f, 0.25f));
    source->SetLoop(false);
    EXPECT_THAT(Hear(3), ElementsAre(0.5f, 0, 0));

    source->Play();
    Destroy(source);
    EXPECT_THAT(Hear(2), Each(0));
}

TEST_F(MixingTest, GroupsFollowTheExposedVolume) {
    const auto group = Cast<AudioMixerGroup>(test::BuildAsset(
        R"({ AudioMixerGroup: { Mixer: { Exposed: { SFXVolume: -14 } }, Follows: "SFXVolume", Decibels: -6 } })"));
    const auto source = Source(Clip({1, 1}));
    source->SetOutput(group);
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_THAT(Hear(2), Each(FloatNear(0.05f, 1e-6f)));

    // A voice that plays on follows the exposed volume from the next frame, after the glide of one mix.
    const Ref<AudioMixer> mixer =
        group->GetType().FindField("m_Mixer")->Of(engine::Value::Of(*group)).As<Ref<AudioMixer>>();
    source->SetClip(Clip(std::vector(100, 1.0f)));
    source->Play();
    EXPECT_THAT(Hear(2), Each(FloatNear(0.05f, 1e-6f)));
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -34));
    Hear(2);
    Hear(2);
    EXPECT_THAT(Hear(2), Each(FloatNear(0.005f, 1e-6f)));
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -14));
    Hear(2);
    Hear(2);
    EXPECT_THAT(Hear(2), Each(FloatNear(0.05f, 1e-6f)));

    const auto muted = test::BuildAsset(R"({ AudioMixerGroup: { Mixer: { Exposed: { A: -80 } }, Follows: "A" } })");
    source->SetOutput(Cast<AudioMixerGroup>(muted));
    source->Play();
    EXPECT_THAT(Hear(2), Each(0));
}

TEST_F(AudioTest, WithoutADeviceSoundsStillTakeTheirTime) {
    setenv("SDL_AUDIODRIVER", "absent", true);
    AudioOutput::Open();
    const auto source = Source(Clip(std::vector(SampleRate, 0.0f)));
    source->Play();
    Step(30);
    EXPECT_NEAR(source->PlaybackTime(), 0.5, 0.001);
    Step(31);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, ScoreHasItsLengthPitchAndRests) {
    const auto clip = Cast<AudioClip>(test::BuildAsset(
        R"({ AudioClip: { Score: { Tempo: 60, Tracks: [{ Wave: "Sine", Step: 0.25, Repeat: 2, Notes: "A4:2 | -" }] } } })"));
    EXPECT_EQ(clip->Length(), 1.5);
    const Sound& sound = *clip->Samples();
    int rises = 0;
    for (int i = 1; i < SampleRate / 2; ++i) rises += sound[i - 1].x < 0 && sound[i].x >= 0;
    EXPECT_NEAR(rises, 220, 1);
    EXPECT_THAT(Sound(sound.begin() + SampleRate / 2, sound.begin() + SampleRate * 3 / 4), Each(AudioFrame()));

    for (const char* notes : {"H4", "C", "C44", "C4:0", "C4+", " 4"})
        EXPECT_THROW(Melody{notes}, FormatException) << notes;
}

TEST_F(AudioTest, WavIsResampledAndABrokenOneLogsOnce) {
    const auto clip = New<AudioClip>();
    clip->SetEncoded(ReadTextFile("tests/fuzz/corpus/sound/wav"));
    ASSERT_EQ(clip->FrameCount(), 96);
    EXPECT_NEAR(clip->Samples()->at(48).y, 0.5f, 0.05f);

    clip->SetEncoded("RIFF nonsense");
    const auto source = Source(clip);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace
} // namespace engine
