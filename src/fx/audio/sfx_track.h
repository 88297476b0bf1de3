#pragma once

#include "act/graph/act_track.h"
#include "fx/animation/animator_track.h"
#include "fx/audio/audio_player.h"

/// Plays a sound on its owner: once, in a loop, or again and again over the track's duration.
class SFXTrack : public GOTrack {
    QUOR_TYPE(SFXTrack);

public:
    enum class PlayType { Once, Loop, Repeat };

    /// The duration is cut into `m_Total` parts, with a play at each cut and at both ends.
    struct SFXRepeat {
        int m_Total = 2;
        int m_Count = 0;
    };

    EndEventType GetEndEventType() const override;

    bool ShowSingle() const { return !m_SoundList && !m_SoundListLocal->HasSounds(); }
    bool ShowList() const { return !m_SoundSingle && !m_SoundListLocal->HasSounds(); }
    void _EditorAddSubTimes(std::vector<float>& times) const override;
    Color _EditorGetColor() const override { return {0.8f, 0.2f, 0.8f, 1}; }

private:
    bool OnInitialize(const Ref<ActParams>& actParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;
    bool ForceSlave() const override { return true; }

    Ref<IAudioClipSource> ClipSource() const;

    PlayType m_PlayType = PlayType::Once;
    Ref<engine::AudioClip> m_SoundSingle;
    Ref<SOSoundList> m_SoundList;
    Ref<SoundList> m_SoundListLocal = New<SoundList>();
    float m_Volume = 1;
    SFXRepeat m_Repeat;
    Ref<AudioPlayer> m_Player;
};

namespace SM {

/// Plays a sound while an animator state plays: once at its start, or in a loop that ends with the track.
class SFXTrack : public AnimatorTrack {
    QUOR_TYPE(SFXTrack);

public:
    const Ref<engine::AudioClip>& SoundSingle() const { return m_SoundSingle; }
    const Ref<SOSoundList>& SoundList() const { return m_SoundList; }
    bool ShowSingle() const { return !m_SoundList; }
    bool ShowList() const { return !m_SoundSingle; }

    bool IsValid() const override;
    bool HasEndEvent() const override { return m_Loop; }
    engine::Color _EditorGetColor() const override { return {0.8f, 0.2f, 0.8f, 1}; }

private:
    void OnInit() override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override;

    Ref<engine::AudioClip> m_SoundSingle;
    Ref<SOSoundList> m_SoundList;
    float m_Volume = 1;
    bool m_Loop = false;
    Ref<AudioPlayer> m_Player;
};

} // namespace SM
