#include "engine/audio/audio_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <limits>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"

namespace engine {

namespace {

constexpr Uint16 BufferFrames = 1024;

/// The order in which voices take the mix's places: the best priority, then the newest.
template <class Channel>
bool HeardFirst(const Channel* a, const Channel* b) {
    return a->State.Priority != b->State.Priority ? a->State.Priority < b->State.Priority : a->Id > b->Id;
}

void FillDeviceBuffer(void* output, Uint8* bytes, int length) {
    static_cast<AudioOutput*>(output)->Mix({reinterpret_cast<AudioFrame*>(bytes), length / sizeof(AudioFrame)});
}

void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

/// The sound library prints to the terminal whatever it dislikes about a machine without sound, which nobody can act
/// on; whether there is a device is logged below. The library is found at run time, as the audio system finds it.
void SilenceSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    if (const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(&IgnoreSoundLibraryError);
}

void TickAudioClock() {
    AudioOutput::Shared().Tick(Time::UnscaledDeltaTime());
}

QUOR_FRAME_HOOK(Poll, TickAudioClock);

} // namespace

AudioOutput& AudioOutput::Shared() {
    static AudioOutput output;
    return output;
}

void AudioOutput::Open() {
    AudioOutput& self = Shared();
    if (self.m_Device != 0) return;
    const SDL_AudioSpec format{.freq = SampleRate,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               .samples = BufferFrames,
                               .callback = FillDeviceBuffer,
                               .userdata = &self};
    SilenceSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        self.m_Device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
    if (self.m_Device == 0) {
        Log::Info(std::string("[Audio] No audio device, so the game runs silent: ") + SDL_GetError());
        return;
    }
    self.SetDriven(true);
    SDL_PauseAudioDevice(self.m_Device, false);
}

void AudioOutput::Close() {
    AudioOutput& self = Shared();
    if (self.m_Device == 0) return;
    SDL_CloseAudioDevice(std::exchange(self.m_Device, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    self.SetDriven(false);
}

void AudioOutput::Mix(std::span<AudioFrame> frames) {
    std::ranges::fill(frames, AudioFrame());
    const std::scoped_lock lock(m_Mutex);
    m_Heard.clear();
    for (Channel& channel : m_Channels) {
        if (channel.IsHeard(m_Clock, std::ssize(frames))) m_Heard.push_back(&channel);
    }
    if (m_Heard.size() > MaxVoices) {
        std::ranges::nth_element(m_Heard, m_Heard.begin() + MaxVoices, HeardFirst<Channel>);
        // Whoever is left out starts from silence when it is heard again.
        for (size_t i = MaxVoices; i < m_Heard.size(); ++i) m_Heard[i]->MixedGain = 0;
        m_Heard.resize(MaxVoices);
    }
    for (Channel* channel : m_Heard) channel->AddTo(frames, m_Clock);
    m_Clock += std::ssize(frames);
    for (AudioFrame& frame : frames) frame = {Clamp(frame.x, -1, 1), Clamp(frame.y, -1, 1)};
}

void AudioOutput::Tick(double elapsedSeconds) {
    const std::scoped_lock lock(m_Mutex);
    if (!m_Driven) m_Clock += SecondsToFrames(elapsedSeconds);
    m_Now = m_Clock;
    LetGoOfEnded();
    DropUnheard();
    // Voices end about in the order they began, so the gaps lie near the front and closing them moves nearly every
    // channel: that waits until they are an eighth of the list. Closing keeps the channels in the order of their ids,
    // and tells each held slot its channel's new place.
    if (m_Gone == 0 || m_Gone * 8 < m_Channels.size()) return;
    m_Gone = 0;
    size_t kept = 0;
    while (!m_Channels[kept].Gone) ++kept;
    for (size_t i = kept; i < m_Channels.size(); ++i) {
        if (m_Channels[i].Gone) continue;
        if (kept != i) m_Channels[kept] = std::move(m_Channels[i]);
        m_Slots[m_Channels[kept].Id & SlotMask].Channel = kept;
        ++kept;
    }
    m_Channels.erase(m_Channels.begin() + static_cast<std::ptrdiff_t>(kept), m_Channels.end());
}

void AudioOutput::LetGoOfEnded() {
    // Every sample before the clock has been mixed, so a voice that ends there has nothing left to add. One that
    // ends there does not sound either, so the same walk gathers those that do.
    m_Ranked.clear();
    for (Channel& channel : m_Channels) {
        if (!channel.Gone && !channel.State.Paused && channel.End() <= m_Now) {
            MarkGone(channel);
        } else if (channel.IsSounding(m_Now)) {
            m_Ranked.push_back(&channel);
        }
    }
}

void AudioOutput::DropUnheard() {
    if (m_Ranked.size() <= MaxVoices) return;
    std::ranges::nth_element(m_Ranked, m_Ranked.begin() + MaxVoices, HeardFirst<Channel>);
    // A voice left out is heard again only once one of those ahead of it ends. That they end sooner, stopped, is not
    // foreseen: a shot's crack cut short frees its place for whatever comes next.
    int64_t firstEnd = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < MaxVoices; ++i) firstEnd = std::min(firstEnd, m_Ranked[i]->End());
    for (size_t i = MaxVoices; i < m_Ranked.size(); ++i) {
        if (!m_Ranked[i]->State.Loop && m_Ranked[i]->End() <= firstEnd) MarkGone(*m_Ranked[i]);
    }
}

void AudioOutput::MarkGone(Channel& channel) {
    channel.Gone = true;
    ++m_Gone;
    const auto slot = static_cast<uint32_t>(channel.Id & SlotMask);
    m_Slots[slot].Id = NoVoice;
    m_FreeSlots.push_back(slot);
}

AudioOutput::VoiceId AudioOutput::Add(Voice& voice, AudioSource* owner) {
    uint32_t slot;
    if (m_FreeSlots.empty()) {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
        // Every slot may be let go of at one tick; the room for that is made here, not under a removal.
        if (m_FreeSlots.capacity() < m_Slots.capacity()) m_FreeSlots.reserve(m_Slots.capacity());
    } else {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    const VoiceId id = (++m_Added << SlotBits) | slot;
    const std::scoped_lock lock(m_Mutex);
    voice.Start = std::max(voice.Start, m_Clock);
    m_Slots[slot] = {id, m_Channels.size()};
    m_Channels.emplace_back(id, voice, owner, voice.Gain, false);
    if (m_Heard.capacity() < m_Channels.capacity()) m_Heard.reserve(m_Channels.capacity());
    if (m_Ranked.capacity() < m_Channels.capacity()) m_Ranked.reserve(m_Channels.capacity());
    return id;
}

void AudioOutput::Change(VoiceId id, const Voice& voice) {
    const std::scoped_lock lock(m_Mutex);
    Channel* const channel = FindChannel(id);
    if (!channel) return;
    channel->State = voice;
    if (voice.Start >= m_Clock) channel->MixedGain = voice.Gain;
}

void AudioOutput::Remove(VoiceId id) {
    if (!Has(id)) return;
    const std::scoped_lock lock(m_Mutex);
    MarkGone(*FindChannel(id));
}

void AudioOutput::Owners(std::vector<AudioSource*>& owners) const {
    owners.clear();
    // The list changes only on this thread, and the mix writes nothing of a channel that is read here.
    for (const Channel& channel : m_Channels) {
        if (!channel.Gone && channel.Owner) owners.push_back(channel.Owner);
    }
}

AudioOutput::Channel* AudioOutput::FindChannel(VoiceId id) {
    return Has(id) ? &m_Channels[m_Slots[id & SlotMask].Channel] : nullptr;
}

bool AudioOutput::Channel::IsHeard(int64_t clock, int64_t frames) const {
    if (Gone || State.Paused || !State.Samples || State.Length == 0 || (MixedGain == 0 && State.Gain == 0))
        return false;
    return State.Start < clock + frames && (State.Loop || clock - State.Start < State.Length);
}

bool AudioOutput::Channel::IsSounding(int64_t clock) const {
    if (Gone || State.Paused || State.Length == 0 || (MixedGain == 0 && State.Gain == 0)) return false;
    return State.Start <= clock && clock < End();
}

int64_t AudioOutput::Channel::End() const {
    return State.Loop ? std::numeric_limits<int64_t>::max() : State.Start + State.Length;
}

void AudioOutput::Channel::AddTo(std::span<AudioFrame> frames, int64_t clock) {
    const float from = std::exchange(MixedGain, State.Gain);
    if (State.Paused || !State.Samples || State.Length == 0 || (from == 0 && State.Gain == 0)) return;

    const float glide = (State.Gain - from) / static_cast<float>(frames.size());
    for (int64_t i = std::max<int64_t>(State.Start - clock, 0); i < std::ssize(frames); ++i) {
        const int64_t position = clock + i - State.Start;
        if (!State.Loop && position >= State.Length) return;
        frames[i] += (*State.Samples)[position % State.Length] * (from + glide * static_cast<float>(i));
    }
}

} // namespace engine
