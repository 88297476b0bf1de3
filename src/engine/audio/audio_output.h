#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

/// One playing of a sound, placed on the audio clock. Where it has got to follows from the clock alone.
struct Voice {
    /// Null while nothing can be heard.
    std::shared_ptr<const Sound> Samples;
    int64_t Length = 0;
    /// The frame of the clock on which the first sample falls.
    int64_t Start = 0;
    float Gain = 1;
    /// From 0, the most important, to 256; see `AudioOutput::MaxVoices`.
    int Priority = 128;
    bool Loop = false;
    bool Paused = false;
};

/// The audio clock, and the mixing of voices for the device. Until it is opened the game runs silent: no sound is
/// decoded, and the clock follows real frame time. It belongs to the main thread, but for `Mix`.
class AudioOutput {
public:
    using VoiceId = uint64_t;

    /// The most voices that one mix adds up, as a phone's mixer holds them. Past it the mix keeps those of the best
    /// priority (the lowest number) and, among equals, the newest; the others go on in time unheard, and come back,
    /// faded in, when there is room again. One of those left out that does not loop, and that ends before the first
    /// of those heard would end, is dropped at the next tick, as it could not be heard.
    static constexpr int MaxVoices = 32;

    static AudioOutput& Shared();

    /// Opens the default device. With none it logs that and stays silent.
    static void Open();
    static void Close();
    /// Seconds on the audio clock. It stands still during a frame, so that times worked out in one frame agree.
    static double Time() { return FramesToSeconds(Shared().Now()); }

    /// From now on whoever calls `Mix` drives the clock, as a device would.
    void SetDriven(bool driven) { m_Driven = driven; }
    bool IsDriven() const { return m_Driven; }
    /// Writes the next frames and moves the clock past them.
    void Mix(std::span<AudioFrame> frames);

    /// Once a frame: takes the reading that `Now` gives, and lets go of the voices that have ended or are dropped.
    void Tick(double elapsedSeconds);
    int64_t Now() const { return m_Now; }

    /// A start that has already been mixed is moved to the next frame, in `voice` too, so no sample is lost.
    VoiceId Add(Voice& voice);
    void Change(VoiceId id, const Voice& voice);
    void Remove(VoiceId id);
    /// Whether the voice is still held: false once it has been removed, has played to its end or was dropped.
    bool Has(VoiceId id);

private:
    struct Channel {
        VoiceId Id;
        Voice State;
        /// The gain reached at the end of the last mix; changes glide from it so that they don't click.
        float MixedGain;
        /// Removed, and dropped from the list at the next tick, so that a removal moves no other channel.
        bool Gone = false;

        void AddTo(std::span<AudioFrame> frames, int64_t clock);
        /// Whether it would add anything to the frames that start at the clock.
        bool IsHeard(int64_t clock, int64_t frames) const;
        /// Whether it sounds at the clock, samples or none: what takes a place among the voices.
        bool IsSounding(int64_t clock) const;
        /// The frame after its last; the greatest there is for a loop.
        int64_t End() const;
    };

    /// Sets `Gone` on the voices that have played to their end.
    void LetGoOfEnded();
    /// Sets `Gone` on the one-shots left out of the mix that would end before a heard voice made room for them.
    void DropUnheard();
    void MarkGone(Channel& channel);

    /// The channel of the voice, or the end; call it with the lock held.
    std::vector<Channel>::iterator FindChannel(VoiceId id);

    std::mutex m_Mutex;
    std::vector<Channel> m_Channels;
    /// The channels heard in a mix, kept from mix to mix so that mixing allocates nothing.
    std::vector<Channel*> m_Heard;
    /// The voices that sound at a tick, ranked as the mix ranks them; kept like `m_Heard`.
    std::vector<Channel*> m_Ranked;
    size_t m_Gone = 0;
    int64_t m_Clock = 0;

    int64_t m_Now = 0;
    VoiceId m_LastId = 0;
    uint32_t m_Device = 0;
    bool m_Driven = false;
};

} // namespace engine
