/*
 * Decodes WAV bytes with SDL and converts them to stereo float frames at `SampleRate`, in a single
 * buffer that becomes the returned sound.
 */
#include "engine/audio/sound.h"

#include <SDL.h>

#include "engine/base/exception.h"

namespace engine {

namespace {

[[noreturn]] void ThrowUnreadable(std::string_view reason) {
    throw FormatException("Not a readable WAV file: " + std::string(reason));
}

} // namespace

Sound DecodeWav(std::string_view bytes) {
    constexpr int LowestRate = 4000, HighestRate = 192000;
    SDL_AudioSpec format{};
    Uint8* loaded = nullptr;
    Uint32 length = 0;
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), Saturate<int>(bytes.size()));
    // `true` has SDL close `file` whether or not the load succeeds.
    if (!file || !SDL_LoadWAV_RW(file, true, &format, &loaded, &length)) ThrowUnreadable(SDL_GetError());
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples(loaded, SDL_FreeWAV);
    if (format.freq < LowestRate || format.freq > HighestRate) ThrowUnreadable("unusable sample rate");
    if (length == 0) return {};

    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, SampleRate) < 0) {
        ThrowUnreadable(SDL_GetError());
    }
    // SDL converts in place, and the data may grow by `len_mult` on the way, so the buffer is
    // sized for that, with one frame more for the remainder of the division.
    const size_t workBytes = size_t{length} * conversion.len_mult;
    if (!std::in_range<int>(workBytes)) ThrowUnreadable("too long");
    Sound sound(workBytes / sizeof(AudioFrame) + 1);
    conversion.buf = reinterpret_cast<Uint8*>(sound.data());
    conversion.len = static_cast<int>(length);
    std::memcpy(conversion.buf, samples.get(), length);
    if (SDL_ConvertAudio(&conversion) < 0) ThrowUnreadable(SDL_GetError());
    // `len_cvt` is the length after conversion, which can be less than the room taken.
    sound.resize(conversion.len_cvt / sizeof(AudioFrame));
    sound.shrink_to_fit();
    return sound;
}

} // namespace engine
