#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/scene/behaviour.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

/// Plays its clip, and any number of one-shots over it. Sound has no position, and ignores the time scale. A source
/// that is not active and enabled is silent and starts nothing. It takes no part in the frame's passes: the output
/// lets go of a voice that has ended or was dropped past the voice limit, and the sources that sound are walked, as the
/// owners of the output's voices, only when a mixer's values change, to hand their voices the new gain.
class AudioSource : public Behaviour {
    QUOR_TYPE(AudioSource);

public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const Ref<AudioClip>& Clip() const { return m_Clip; }
    /// Another clip stops the one that is playing.
    void SetClip(const Ref<AudioClip>& clip);
    const Ref<AudioMixerGroup>& Output() const { return m_Output; }
    void SetOutput(const Ref<AudioMixerGroup>& group);
    float Volume() const { return m_Volume; }
    /// Clamped to 0 to 1.
    void SetVolume(float volume);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    /// Which voices the mixer keeps when more play than it holds: 0 is the most important, 256 the least.
    int Priority() const { return m_Priority; }
    /// Clamped to 0 to 256; it reaches what is playing too.
    void SetPriority(int priority);

    /// All three start the clip afresh. `time` is on the clock of `AudioOutput::Time`, and is met to the sample.
    void Play();
    void PlayDelayed(double seconds);
    void PlayScheduled(double time);
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);

    /// These three reach the one-shots too. A pause also holds the wait for a scheduled start.
    void Stop();
    void Pause();
    void UnPause();

    /// Whether anything is playing or waiting for its start, and not paused. A voice that the output dropped past its
    /// voice limit plays no more.
    bool IsPlaying() const;
    /// Seconds into the clip; 0 before its start.
    double PlaybackTime() const;

private:
    struct Playback {
        AudioOutput::VoiceId Id = 0;
        Voice State;
        int64_t PausedAt = 0;
        float VolumeScale = 1;
        bool IsOneShot = false;

        int64_t Elapsed() const;
        bool IsOver() const;
        void Publish() const { AudioOutput::Shared().Change(Id, State); }
    };

    /// Room for one playback in the source itself, which the list of playbacks takes while it holds no more: a shot's
    /// sound, started and stopped at every flight, then reads none of the heap.
    struct FirstRoom {
        alignas(Playback) std::byte Bytes[sizeof(Playback)];
    };

    /// A list asks for room for one only when it has none, so the source's room is free whenever that is asked for.
    template <class T>
    struct FirstRoomAllocator {
        using value_type = T;

        explicit FirstRoomAllocator(FirstRoom* room) : Room(room) {}
        template <class U>
        FirstRoomAllocator(const FirstRoomAllocator<U>& other) : Room(other.Room) {}

        T* allocate(size_t count) {
            if constexpr (sizeof(T) == sizeof(Playback)) {
                if (count == 1) return reinterpret_cast<T*>(Room->Bytes);
            }
            return std::allocator<T>().allocate(count);
        }
        void deallocate(T* at, size_t count) {
            if (reinterpret_cast<std::byte*>(at) != Room->Bytes) std::allocator<T>().deallocate(at, count);
        }
        friend bool operator==(const FirstRoomAllocator& a, const FirstRoomAllocator& b) { return a.Room == b.Room; }

        FirstRoom* Room;
    };

    friend void RefreshSoundingGains();

    void OnEnable() override;
    void OnDisable() override;

    void Begin(AudioClip& clip, Playback playback);
    void StopClip();
    void EndWhere(bool (*ends)(const Playback&));
    float Gain() const;
    void RefreshGains();

    // A start reads the line after the behaviour's, then the output group's and writes the first playback beside it;
    // a stop reads the list and that playback's first fields.
    std::vector<Playback, FirstRoomAllocator<Playback>> m_Playbacks{FirstRoomAllocator<Playback>(&m_FirstRoom)};
    Ref<AudioClip> m_Clip;
    float m_Volume = 1;
    int m_Priority = 128;
    bool m_PlayOnEnable = false;
    bool m_Loop = false;
    Ref<AudioMixerGroup> m_Output;
    FirstRoom m_FirstRoom;
};

/// Hands the voices of every sounding source its gain again, once a mixer's values have changed since the last call;
/// the frame calls it as the audio clock moves.
void RefreshSoundingGains();

} // namespace engine
