#pragma once

#include "fx/music/music_source.h"

/// An intro and then three layers that run in step, of which one is heard. Stopping it lets the intro finish.
class LayeredMusicSource : public MusicSource, public IRoomStateMusicSource {
    QUOR_TYPE(LayeredMusicSource);

public:
    void Stop() override;
    void Pause() override { Hold(true); }
    void UnPause() override { Hold(false); }

protected:
    /// Forgets the last play, and gives the time at which the layers start.
    double Begin(const MusicBehaviour& behaviour);
    /// Gives the source, or nothing when there is no clip.
    Source StartLayer(const Source& source, const Clip& clip, double time, bool audible);
    void BeginFade(const Source& from, const Source& to);
    /// Counts this frame; false once the fade is over.
    bool AdvanceFade();
    void SetFadeVolumes(float fadingOut, float fadingIn) const;
    void MuteForUnknownLayer(std::string_view layer) const;
    static std::string NoSourceText(std::string_view layer);

    Clip m_Intro;
    Clip m_Low;
    Clip m_High;
    float m_CrossfadeDuration = 2;
    Source m_AudioSourceLow;
    Source m_AudioSourceHigh;
    /// The layers that are fading out and in.
    Source m_CurrentAudioSource;
    Source m_NewAudioSource;
    float m_TimePassed = 3;

private:
    void Hold(bool paused) const;

    Source m_AudioSource;
    std::vector<Source> m_Layers;
};

/// Music whose intensity follows the room.
class MusicSourceAction : public LayeredMusicSource {
    QUOR_TYPE(MusicSourceAction);

public:
    enum class LayerState { None, Low, High, Hazard };

    void Play(const MusicBehaviour& behaviour) override;
    void Update() override;
    void OnRoomState(RoomStates) override { ChangeMusicLayer(ChooseLayer()); }

    LayerState CurrentLayer() const { return m_CurrentLayer; }
    void ChangeMusicLayer(LayerState state);
    Source GetAudioSource(LayerState state) const;

private:
    /// A campaign run whose location has yet to show its cinematic starts silent.
    static bool WaitsForCinematic();
    static LayerState ChooseLayer();
    void MusicCrossfade(const Source& newAudioSource);

    Clip m_Hazard;
    LayerState m_CurrentLayer = LayerState::None;
    Source m_AudioSourceHazard;
};

/// Music whose intensity follows a boss's health. It pauses when the room is complete.
class MusicSourceBigBoss : public LayeredMusicSource {
    QUOR_TYPE(MusicSourceBigBoss);

public:
    enum class LayerState { None, Low, Mid, High };

    void Play(const MusicBehaviour& behaviour) override;
    void Update() override;
    void OnRoomState(RoomStates roomState) override;

    void ChangeMusicLayer(LayerState state);
    Source GetAudioSource(LayerState state) const;

private:
    Clip m_Mid;
    LayerState m_CurrentLayer = LayerState::None;
    Source m_AudioSourceMid;
};
