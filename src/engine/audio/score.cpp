/*
 * Turns note text into pitches and lengths, and renders a score by adding its tracks into one
 * buffer of frames. Text becomes notes when a `Melody` is built, so a bad note fails there and not
 * while rendering. `FrameCount` and `Render` both go through `WalkNotes`, which alone decides
 * where a note begins and ends; the buffer therefore has room for the ranges that `Render` cuts
 * from it.
 */
#include "engine/audio/score.h"

#include "engine/base/json.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_ENUM(engine::Waveform, Sine, Triangle, Square, Saw, Noise);

QUOR_REGISTER(engine::Melody) {
    // The text is the stored form; reading it back parses the notes again, so a bad one throws
    // here.
    type.JsonForm<Self>([](const Self& melody) { return engine::Json(melody.Text()); },
                        [](const engine::Json& json) { return Self(json.AsString()); });
}

QUOR_REGISTER(engine::ScoreTrack) {
    QUOR_FIELDS(Wave, Volume, Step, Attack, Release, Decay, Slide, Repeat, Notes);
}

QUOR_REGISTER(engine::Score) {
    QUOR_FIELDS(Tempo, Tracks);
}

namespace engine {

namespace {

constexpr double LongestSeconds = 600;
constexpr int MostRepeats = 1000;

[[noreturn]] void ThrowBadNote(std::string_view text) {
    throw FormatException(Concat("Not a note: \"", text, "\""));
}

// A letter's place in `Semitones` is its distance from C, with spaces where the black keys lie.
// "A4" is (4 + 1) * 12 + 9 = 69, and "Eb4" is 60 + 4 - 1 = 63.
int ReadPitch(std::string_view text) {
    constexpr std::string_view Semitones = "C D EF G A B";
    if (text.size() < 2 || text.size() > 3) ThrowBadNote(text);
    const size_t letter = Semitones.find(text.front());
    const int accidental = text[1] == '#' ? 1 : text[1] == 'b' ? -1 : 0;
    const int octave = text.back() - '0';
    // Three characters pass only with a sharp or flat in the middle, and two only without, so
    // "C44" and "Cb" both fail.
    if (letter == Semitones.npos || octave < 0 || octave > 9 || (accidental != 0) != (text.size() == 3))
        ThrowBadNote(text);
    return (octave + 1) * 12 + static_cast<int>(letter) + accidental;
}

Melody::Note ReadNote(std::string_view text) {
    Melody::Note note;
    const size_t colon = text.find(':');
    if (colon != text.npos && !(TryParse(text.substr(colon + 1), note.Steps) && note.Steps > 0)) ThrowBadNote(text);
    if (const std::string_view pitches = text.substr(0, colon); pitches != "-") {
        for (const std::string& pitch : Split(pitches, '+')) note.Pitches.push_back(ReadPitch(pitch));
    }
    return note;
}

/// Calls `visit(note, firstFrame, endFrame)` for each note as it is played, and gives the frame at which the track
/// ends.
template <class Visit>
int64_t WalkNotes(const ScoreTrack& track, double tempo, Visit visit) {
    const double secondsPerStep = track.Step * 60 / tempo;
    // Written this way round so that NaN also ends the walk.
    if (!(secondsPerStep > 0)) return 0;
    double steps = 0;
    int64_t frame = 0;
    for (int pass = 0; pass < std::min(track.Repeat, MostRepeats); ++pass) {
        for (const Melody::Note& note : track.Notes.Notes()) {
            steps += note.Steps;
            // Ends come from the running total of steps, so rounding does not add up over the
            // notes. Past `LongestSeconds` the end stays put, and later notes get empty ranges.
            const int64_t end = std::max(frame, SecondsToFrames(std::min(steps * secondsPerStep, LongestSeconds)));
            visit(note, frame, end);
            frame = end;
        }
    }
    return frame;
}

/// One cycle of a waveform after another. Noise takes a new level each cycle, so its pitch sets its colour.
class Oscillator {
public:
    explicit Oscillator(Waveform wave) : m_Wave(wave) {}

    float Next(float cyclesPerFrame) {
        m_Phase += cyclesPerFrame;
        if (m_Phase >= 1) {
            m_Phase -= std::floor(m_Phase);
            m_Noise = m_Random.Range(-1.0f, 1.0f);
        }
        switch (m_Wave) {
            case Waveform::Sine: return std::sin(2 * Pi * m_Phase);
            case Waveform::Triangle: return 4 * std::abs(m_Phase - 0.5f) - 1;
            case Waveform::Square: return m_Phase < 0.5f ? 1 : -1;
            case Waveform::Saw: return 2 * m_Phase - 1;
            case Waveform::Noise: break;
        }
        return m_Noise;
    }

private:
    Waveform m_Wave;
    float m_Phase = 0;
    float m_Noise = 0;
    RandomGenerator m_Random{1};
};

void AddTone(const ScoreTrack& track, int pitch, std::span<AudioFrame> frames) {
    const auto length = static_cast<float>(frames.size());
    // At least one frame, so that the fades below never divide by zero.
    const float attack = std::max(track.Attack * SampleRate, 1.0f);
    const float release = std::max(track.Release * SampleRate, 1.0f);
    // The factor for one frame: over the whole note it comes to 2^(Slide / 12), so a slide of 12
    // doubles the frequency.
    const double glide = std::exp2(track.Slide / 12.0 / length);
    const double decay = track.Decay > 0 ? std::exp2(-1.0 / (track.Decay * SampleRate)) : 1;

    Oscillator oscillator(track.Wave);
    double cyclesPerFrame = 440 * std::exp2((pitch - 69) / 12.0) / SampleRate;
    double strength = track.Volume;
    float elapsed = 0;
    for (AudioFrame& frame : frames) {
        // The lowest ramp wins, so a note shorter than its two fades never reaches full strength.
        // An attack of 0.005 seconds is 240 frames, and frame 120 of a long note plays at half.
        const float fade = std::min({1.0f, elapsed / attack, (length - elapsed) / release});
        frame +=
            oscillator.Next(static_cast<float>(std::min(cyclesPerFrame, 1.0))) * fade * static_cast<float>(strength);
        cyclesPerFrame *= glide;
        strength *= decay;
        ++elapsed;
    }
}

} // namespace

Melody::Melody(std::string text) : m_Text(std::move(text)) {
    for (const std::string& note : SplitAny(m_Text, " |\n", SplitOptions::RemoveEmpty))
        m_Notes.push_back(ReadNote(note));
}

int64_t Score::FrameCount() const {
    int64_t count = 0;
    for (const ScoreTrack& track : Tracks) count = std::max(count, WalkNotes(track, Tempo, [](auto&&...) {}));
    return count;
}

Sound Score::Render() const {
    Sound sound(FrameCount());
    for (const ScoreTrack& track : Tracks) {
        WalkNotes(track, Tempo, [&](const Melody::Note& note, int64_t begin, int64_t end) {
            // A rest has no pitches and leaves its frames as they are; a chord adds its tones one
            // over another.
            for (const int pitch : note.Pitches) AddTone(track, pitch, std::span(sound).subspan(begin, end - begin));
        });
    }
    return sound;
}

} // namespace engine
