#pragma once

#include <string>
#include <vector>

#include "engine/audio/sound.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// Notes one after another, written as in "C4 F#4:2 - C4+Eb4+G4:4": a pitch, several joined by "+", or "-" for a
/// rest, then optionally ":" and a length in steps. A "|" is only for the reader.
class Melody {
public:
    struct Note {
        /// In semitones, with A4 at 69.
        std::vector<int> Pitches;
        double Steps = 1;
    };

    Melody() = default;
    /// Throws `FormatException`.
    explicit Melody(std::string text);

    const std::string& Text() const { return m_Text; }
    const std::vector<Note>& Notes() const { return m_Notes; }

private:
    std::string m_Text;
    std::vector<Note> m_Notes;
};

/// One instrument of a score and what it plays.
struct ScoreTrack {
    Waveform Wave = Waveform::Triangle;
    float Volume = 0.25f;
    /// Beats in a step.
    double Step = 1;
    /// Seconds to fade in and out, both within the note, so a score loops without a click.
    float Attack = 0.005f;
    float Release = 0.03f;
    /// Seconds in which a held note loses half its strength; 0 holds it.
    float Decay = 0;
    /// Semitones that each note glides over its length.
    float Slide = 0;
    int Repeat = 1;
    Melody Notes;
};

/// A sound written as text. It is as long as its longest track, and ten minutes at most.
struct Score {
    /// Beats a minute.
    double Tempo = 120;
    std::vector<ScoreTrack> Tracks;

    int64_t FrameCount() const;
    Sound Render() const;
};

} // namespace engine
