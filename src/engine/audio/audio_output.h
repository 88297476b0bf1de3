#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

class AudioSource;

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

    /// A start that has already been mixed is moved to the next frame, in `voice` too, so no sample is lost. The
    /// owner, if any, is what `Owners` hands back while the voice is held; it must remove its voices before it goes.
    VoiceId Add(Voice& voice, AudioSource* owner = nullptr);
    /// An id that is no longer held is ignored, even where a newer voice has taken its channel's slot.
    void Change(VoiceId id, const Voice& voice);
    void Remove(VoiceId id);
    /// Whether the voice is still held: false once it has been removed, has played to its end or was dropped.
    bool Has(VoiceId id) const {
        const size_t slot = id & SlotMask;
        return slot < m_Slots.size() && m_Slots[slot].Id == id;
    }
    /// The owners of the voices held, once for each voice, in the order the voices were added; kept room is reused.
    void Owners(std::vector<AudioSource*>& owners) const;

private:
    /// An id is its voice's slot in the low bits and a count of the voices added above them, so that ids rise in
    /// the order of adding (the newest has the greatest) while a voice's channel is found from its slot alone.
    static constexpr int SlotBits = 24;
    static constexpr VoiceId SlotMask = (VoiceId(1) << SlotBits) - 1;

    struct Channel {
        VoiceId Id;
        Voice State;
        AudioSource* Owner;
        /// The gain reached at the end of the last mix; changes glide from it so that they don't click.
        float MixedGain;
        /// Removed, and dropped from the list at a later tick, so that a removal moves no other channel.
        bool Gone = false;

        void AddTo(std::span<AudioFrame> frames, int64_t clock);
        /// Whether it would add anything to the frames that start at the clock.
        bool IsHeard(int64_t clock, int64_t frames) const;
        /// Whether it sounds at the clock, samples or none: what takes a place among the voices.
        bool IsSounding(int64_t clock) const;
        /// The frame after its last; the greatest there is for a loop.
        int64_t End() const;
    };

    /// Sets `Gone` on the voices that have played to their end, and gathers those that sound in `m_Ranked`.
    void LetGoOfEnded();
    /// Then sets `Gone` on the one-shots left out of the mix that would end before a heard voice made room for them.
    void DropUnheard();
    void MarkGone(Channel& channel);

    /// The channel of the voice, or null; call it with the lock held.
    Channel* FindChannel(VoiceId id);

    /// No voice has it: the count above the slot would have to run out first.
    static constexpr VoiceId NoVoice = ~VoiceId(0);

    /// Where a held voice's channel lies in the list. Only the main thread reads and writes the slots, so `Has` takes
    /// no lock.
    struct Slot {
        VoiceId Id = NoVoice;
        size_t Channel = 0;
    };

    std::mutex m_Mutex;
    std::vector<Channel> m_Channels;
    std::vector<Slot> m_Slots;
    /// Slots let go of, taken again last first.
    std::vector<uint32_t> m_FreeSlots;
    /// The channels heard in a mix, kept from mix to mix so that mixing allocates nothing.
    std::vector<Channel*> m_Heard;
    /// The voices that sound at a tick, ranked as the mix ranks them; kept like `m_Heard`.
    std::vector<Channel*> m_Ranked;
    /// The channels marked `Gone` that are still in the list.
    size_t m_Gone = 0;
    int64_t m_Clock = 0;

    int64_t m_Now = 0;
    VoiceId m_Added = 0;
    uint32_t m_Device = 0;
    bool m_Driven = false;
};

} // namespace engine
