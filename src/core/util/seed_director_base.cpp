/*
 * Runs many independent random streams on the engine's single global generator. Each draw opens a
 * `StreamScope`, which switches the generator to the stream's saved state and on leaving saves the
 * progress and puts the outer state back. The states live in `m_States` under the key from
 * `GetSeed`, so a changed custom state selects other streams without losing the old ones. Setting
 * the base seed discards them all.
 */
#include "core/util/seed_director_base.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/containers.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace Random = engine::Random;

namespace {

void WriteLog(engine::LogLevel level, std::string_view text) {
    if (!Core::BuildConfig::Current().IsEditor) engine::Log::Write(level, Concat("[Seed] ", text));
}

} // namespace

void SeedSource::ReportInvalidValue() const {
    Core::DebugUtil::DevExceptionFormat("SeedSource() Value {0} cannot be larger than {1}", m_SeedValue, MaxValue);
}

/// While it lives, the engine's generator is in a source's stream.
class SeedDirectorBase::StreamScope {
public:
    StreamScope(SeedDirectorBase& director, SeedSource source) : m_Director(director) {
        director.SetRandomState(source, m_Key);
    }
    StreamScope(const StreamScope&) = delete;

    ~StreamScope() {
        // The stream's progress must be read before the outer state overwrites it. As a
        // destructor, this also runs when a callback throws.
        m_Director.m_States[m_Key] = Random::State();
        Random::SetState(m_Outer);
    }

private:
    SeedDirectorBase& m_Director;
    // Member initializers run before the constructor's body, so this captures the generator before
    // `SetRandomState` changes it.
    const engine::RandomState m_Outer = Random::State();
    int32_t m_Key = 0;
};

int32_t SeedDirectorBase::GenerateSeed() {
    const DateTime now = DateTime(engine::Time::UtcNow()).ToLocalTime();
    // 13:05:09 gives 46800 + 300 + 9 = 47109. The largest result, 86399, fits the 20 bits of a
    // base seed.
    return now.Hour() * 3600 + now.Minute() * 60 + now.Second();
}

void SeedDirectorBase::SetBaseSeed(int32_t seed) {
    m_BaseSeed = seed;
    if (seed > FFFFF) {
        Core::DebugUtil::DevException(
            Format("SeedDirector.PushSeed() Trying to push invalid seed {0} ", seed) +
            Format("which is greater than {0}(0x{0:X}), a seed cannot have more than 6 digits", FFFFF));
    }
    // Without this, setting the same seed again would continue the old streams instead of
    // replaying them.
    m_States.clear();
    Log(Concat("Set base seed: ", m_BaseSeed));
}

int32_t SeedDirectorBase::GetSeed(SeedSource source) const {
    // Custom state 2, source 3 and base seed 0x12345 give 0x02312345. Custom states from 128 up
    // reach the sign bit, so a key can be negative.
    return m_CustomState << 24 | (source.SeedValue() & F) << 20 | (m_BaseSeed & FFFFF);
}

void SeedDirectorBase::SetRandomState(SeedSource source, int32_t& key) {
    key = GetSeed(source);
    if (const engine::RandomState* state = FindValue(m_States, key)) {
        Random::SetState(*state);
        return;
    }
    if (!Core::Util::IsRelease()) LogNewStream(source, key);
    Random::InitState(key);
    // Marks the stream as started, so the next call resumes it. Draws made after a direct call are
    // not saved; only `StreamScope` writes progress back.
    m_States[key] = Random::State();
}

float SeedDirectorBase::Range(float min, float max, SeedSource source) {
    const StreamScope stream(*this, source);
    return Random::Range(min, max);
}

int32_t SeedDirectorBase::Range(int32_t min, int32_t max, SeedSource source) {
    const StreamScope stream(*this, source);
    return Random::Range(min, max);
}

float SeedDirectorBase::Value(SeedSource source) {
    const StreamScope stream(*this, source);
    return Random::Value();
}

void SeedDirectorBase::ExecuteWithSeed(const std::function<void()>& callback, SeedSource source) {
    const StreamScope stream(*this, source);
    callback();
}

void SeedDirectorBase::Log(std::string_view text) {
    WriteLog(engine::LogLevel::Info, text);
}

void SeedDirectorBase::LogWarning(std::string_view text) {
    WriteLog(engine::LogLevel::Warning, text);
}

void SeedDirectorBase::LogError(std::string_view text) {
    WriteLog(engine::LogLevel::Error, text);
}

void SeedDirectorBase::LogNewStream(SeedSource source, int32_t key) const {
    Log(Format(
        "Initialize new randome state for {0}\ncust:{1}(0x{1:X2}) + src:{2}0x({2:X1}) + base:{3}(0x{3:X5}) = 0x{4:X8}",
        source.Name(), m_CustomState, source.SeedValue(), m_BaseSeed, key));
}
