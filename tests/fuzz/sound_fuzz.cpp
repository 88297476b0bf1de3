/*
 * Decodes input that starts with RIFF as a WAV file, and reads other input as the melody of a
 * one-track score whose length it works out.
 */
#include "engine/audio/score.h"
#include "engine/base/exception.h"
#include "fuzz/fuzz_target.h"

QUOR_FUZZ_INPUT(sound)(const uint8_t* data, size_t size) {
    const std::string bytes(data, data + size);
    try {
        if (bytes.starts_with("RIFF")) {
            engine::DecodeWav(bytes);
        } else {
            engine::Score{.Tracks = {{.Notes = engine::Melody(bytes)}}}.FrameCount();
        }
    } catch (const engine::FormatException&) {
        // The only way in which bad input may fail.
    }
    return 0;
}
