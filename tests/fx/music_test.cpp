/*
 * Tests music by ear: the fixture puts the audio output under the test's control, and Listen steps
 * the game and mixes one block of sound per frame to measure its peak. Some tests drive a single
 * music source built from text, with the behaviour of the starter's AudioManager to play on.
 * Others go through the music manager, which needs an account and started content first. The last
 * one only compares the lengths of the shipped clips.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "fx/audio/audio_mixer_manager.h"
#include "fx/music/music_manager.h"
#include "rooms/room_controller.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"

class MusicTest : public EngineTest {
protected:
    void SetUp() override {
        engine::AudioOutput::Shared().SetDriven(true);
        m_Behaviour = test::InstantiateStarter("AudioManager")->GetComponent<MusicBehaviour>();
    }

    /// Mixes so many frames of the game, and gives the loudest sample of the last.
    static float Listen(int frames, const Ref<MusicSource>& music = nullptr) {
        // One block holds a sixtieth of a second of sound, so 30 frames are half a second and 300
        // are five.
        engine::Sound block(engine::SampleRate / 60);
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            // A source built by a test belongs to no manager, so the test passes it in here to be
            // updated each frame.
            if (music) music->Update();
            engine::AudioOutput::Shared().Mix(block);
        }
        float peak = 0;
        // The absolute value counts the negative half of the wave too; only the x channel is
        // measured.
        for (const engine::AudioFrame& sample : block) peak = std::max(peak, std::abs(sample.x));
        return peak;
    }

    /// In the source, "TONE" stands for a clip of half a second.
    static Ref<MusicSource> Build(std::string source) {
        const std::string tone =
            R"({ AudioClip: { Score: { Tracks: [{ Wave: "Square", Release: 0, Notes: "A4" }] } } })";
        // Each search starts again from the front. It ends because the text put in has no "TONE"
        // in capitals of its own.
        for (size_t at; (at = source.find("TONE")) != source.npos;) source.replace(at, 4, tone);
        return Cast<MusicSource>(test::BuildAsset(source));
    }

    Ref<MusicBehaviour> m_Behaviour;
};

TEST_F(MusicTest, TheMenuTunePlaysMutesAndStaysMutedOnAFreshMixer) {
    test::CreateAccount();
    test::StartContent();
    // GetOrCreate gives a new manager on the second call, because the test destroys the first one
    // in between.
    const auto enterHub = [] {
        const auto music = Director::GetOrCreate<MusicManager>();
        music->StartLoading(GameState::MainMenu, nullptr);
        EXPECT_TRUE(StepUntil([&] { return music->IsLoadingDone(); }));
    };
    enterHub();
    EXPECT_GT(Listen(20), 0.02f);

    const auto mixer = AudioMixerManager::Instance();
    mixer->MuteMusic(true);
    EXPECT_EQ(Listen(5), 0);
    EXPECT_FALSE(mixer->IsSFXMuted());

    Director::Destroy<MusicManager>();
    // Raises the volume on the mixer itself, behind the back of the mute. The silence after the
    // next entry then has to come from the mute being applied again.
    mixer->AudioMixer()->SetFloat("MusicVolume", 0);
    enterHub();
    EXPECT_EQ(Listen(20), 0);
    mixer->MuteMusic(false);
    EXPECT_GT(Listen(5), 0.02f);
}

TEST_F(MusicTest, SectionsFollowEachOtherWithoutAGap) {
    const auto music = Build("{ MusicSourceSections: { Clips: [TONE, TONE, TONE] } }");
    music->Play(*m_Behaviour);
    Listen(8, music);
    // Three clips of half a second last 1.5 seconds, so five seconds cross the joins between them
    // and also the step from the last back to the first. A square wave has a steady peak, so a
    // silent block would show at once.
    for (int frame = 0; frame < 300; ++frame) ASSERT_NEAR(Listen(1, music), 0.158f, 0.01f) << frame;
}

TEST_F(MusicTest, ABossFadeThatIsCutShortLeavesOnlyTheLastLayer) {
    const auto music = Cast<MusicSourceBigBoss>(Build("{ MusicSourceBigBoss: { Low: TONE, Mid: TONE, High: TONE } }"));
    music->Play(*m_Behaviour);
    music->ChangeMusicLayer(MusicSourceBigBoss::LayerState::Mid);
    Listen(30, music);
    // Half a second into the change the middle layer is at half volume, so a full fade takes about
    // a second.
    EXPECT_NEAR(m_Behaviour->AudioSourceMid()->Volume(), 0.5f, 0.02f);
    // The second change comes while the first fade is still under way, with two layers sounding.
    // Both have to reach exactly 0, not just the one that was fading out.
    music->ChangeMusicLayer(MusicSourceBigBoss::LayerState::High);
    Listen(125, music);
    EXPECT_EQ(m_Behaviour->AudioSourceLow()->Volume() + m_Behaviour->AudioSourceMid()->Volume(), 0);
    EXPECT_EQ(m_Behaviour->AudioSourceHigh()->Volume(), 1);

    music->OnRoomState(RoomStates::Complete);
    EXPECT_EQ(Listen(3, music), 0);
}

TEST_F(MusicTest, InABattleEachRoomAsksForTheMusicOfItsType) {
    test::CreateAccount();
    test::StartContent();
    const auto music = Director::GetOrCreate<MusicManager>();
    music->StartLoading(GameState::Battle, nullptr);
    const auto& participants = Director::GetOrCreate<Rooms::RoomController>()->Controllables();
    EXPECT_THAT(participants, testing::Contains(Ref<IRoomControllable>(music)));
    EXPECT_TRUE(music->IsSetupComplete());

    // Loading for a battle only signs the manager up with the room controller; it is the room's
    // first state that makes it ask for a tune.
    Director::GetOrCreate<Rooms::RoomController>()->RoomStatePre();
    ASSERT_TRUE(StepUntil([&] { return music->IsLoadingDone(); }));
    EXPECT_GT(Listen(30), 0.01f);
    EXPECT_THAT(music->GetActiveMusicString(), testing::HasSubstr("Current Music: Music_Battle"));
}

TEST_F(MusicTest, TheBattleTunesLayersRunInStepAndItsEndingsAreShort) {
    const auto length = [](std::string_view name) { return test::LoadStarterAsset<engine::AudioClip>(name)->Length(); };
    const double low = length("Tune_Skirmish_Low");
    EXPECT_GT(low, 10);
    EXPECT_EQ(length("Tune_Skirmish_High"), low) << "a crossfade between layers keeps the beat";
    EXPECT_EQ(length("Tune_Skirmish_Hazard"), low);
    for (const char* ending : {"mus_clear", "mus_win_shorter", "mus_lose"}) {
        SCOPED_TRACE(ending);
        EXPECT_GT(length(ending), 1);
        EXPECT_LT(length(ending), 8);
    }
}
