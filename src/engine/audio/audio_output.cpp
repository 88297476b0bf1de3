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
    if (std::exchange(m_Gone, 0) > 0) std::erase_if(m_Channels, [](const Channel& channel) { return channel.Gone; });
}

void AudioOutput::LetGoOfEnded() {
    // Every sample before the clock has been mixed, so a voice that ends there has nothing left to add.
    for (Channel& channel : m_Channels) {
        if (!channel.Gone && !channel.State.Paused && channel.End() <= m_Now) MarkGone(channel);
    }
}

void AudioOutput::DropUnheard() {
    m_Ranked.clear();
    for (Channel& channel : m_Channels) {
        if (channel.IsSounding(m_Now)) m_Ranked.push_back(&channel);
    }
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
}

AudioOutput::VoiceId AudioOutput::Add(Voice& voice) {
    const std::scoped_lock lock(m_Mutex);
    voice.Start = std::max(voice.Start, m_Clock);
    m_Channels.push_back({++m_LastId, voice, voice.Gain, false});
    if (m_Heard.capacity() < m_Channels.capacity()) m_Heard.reserve(m_Channels.capacity());
    if (m_Ranked.capacity() < m_Channels.capacity()) m_Ranked.reserve(m_Channels.capacity());
    return m_LastId;
}

void AudioOutput::Change(VoiceId id, const Voice& voice) {
    const std::scoped_lock lock(m_Mutex);
    const auto channel = FindChannel(id);
    if (channel == m_Channels.end()) return;
    channel->State = voice;
    if (voice.Start >= m_Clock) channel->MixedGain = voice.Gain;
}

void AudioOutput::Remove(VoiceId id) {
    const std::scoped_lock lock(m_Mutex);
    if (const auto channel = FindChannel(id); channel != m_Channels.end()) MarkGone(*channel);
}

bool AudioOutput::Has(VoiceId id) {
    const std::scoped_lock lock(m_Mutex);
    return FindChannel(id) != m_Channels.end();
}

std::vector<AudioOutput::Channel>::iterator AudioOutput::FindChannel(VoiceId id) {
    // Voices are added with rising ids and removed in place, so the channels stay in the order of their ids. Those
    // ids lie about evenly over the list (a shot's sound is stopped a moment after it began), so the search starts
    // where the id would lie if they did, and widens from there: a voice is found in a line or two of the list
    // rather than in the ten that a plain halving reads.
    const size_t count = m_Channels.size();
    if (count == 0 || id < m_Channels.front().Id || id > m_Channels.back().Id) return m_Channels.end();
    const VoiceId first = m_Channels.front().Id;
    const VoiceId span = m_Channels.back().Id - first;
    const size_t guess =
        span == 0 ? 0 : static_cast<size_t>(static_cast<double>(id - first) / static_cast<double>(span) * (count - 1));
    // The first channel whose id is not below `id` lies in [low, high).
    size_t low = std::min(guess, count - 1);
    size_t high = low + 1;
    for (size_t step = 1; low > 0 && m_Channels[low].Id > id; step *= 2) low = low > step ? low - step : 0;
    for (size_t step = 1; high < count && m_Channels[high - 1].Id < id; step *= 2) high = std::min(count, high + step);
    const auto begin = m_Channels.begin();
    const auto channel =
        std::lower_bound(begin + static_cast<std::ptrdiff_t>(low), begin + static_cast<std::ptrdiff_t>(high), id,
                         [](const Channel& channel, VoiceId wanted) { return channel.Id < wanted; });
    return channel != m_Channels.end() && channel->Id == id && !channel->Gone ? channel : m_Channels.end();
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
