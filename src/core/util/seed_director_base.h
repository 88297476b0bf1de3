#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "core/services/director.h"
#include "engine/base/random.h"

/// Names one kind of random decision. Its value is 0 to 15.
class SeedSource {
public:
    /// The name must be a literal.
    constexpr SeedSource(const char* name, uint8_t value) : m_Name(name), m_SeedValue(value) {
        if (value > MaxValue) ReportInvalidValue();
    }

    static constexpr uint8_t MaxValue = 0xF;

    constexpr std::string_view Name() const { return m_Name; }
    constexpr uint8_t SeedValue() const { return m_SeedValue; }

private:
    void ReportInvalidValue() const;

    const char* m_Name;
    uint8_t m_SeedValue;
};

/// Gives each source a random stream of its own, which depends only on the base seed and the custom state. A draw
/// leaves the engine's generator as it found it.
class SeedDirectorBase : public IDirector {
public:
    static constexpr int32_t F = SeedSource::MaxValue;
    /// The largest base seed.
    static constexpr int32_t FFFFF = 0xFFFFF;

    /// The seconds since midnight on the device's clock.
    static int32_t GenerateSeed();
    void GenerateBaseSeed() { SetBaseSeed(GenerateSeed()); }
    /// Starts every stream again.
    void SetBaseSeed(int32_t seed);
    int32_t BaseSeed() const { return m_BaseSeed; }
    void SetCustonState(uint8_t state) { m_CustomState = state; }

    /// The stream's key: 8 bits of custom state, 4 of source and 20 of base seed, from the top down.
    int32_t GetSeed(SeedSource source) const;
    /// Puts the engine's generator into the stream, and leaves it there.
    void SetRandomState(SeedSource source, int32_t& key);

    /// Both ends included.
    float Range(float min, float max, SeedSource source);
    /// `max` is excluded.
    int32_t Range(int32_t min, int32_t max, SeedSource source);
    float Value(SeedSource source);
    /// Whatever the callback draws from the engine's generator comes from the stream.
    void ExecuteWithSeed(const std::function<void()>& callback, SeedSource source);

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

protected:
    uint8_t m_CustomState = 0;
    /// For a subclass that clears the custom state for a while.
    uint8_t m_PrevCustomState = 0;

private:
    class StreamScope;

    void LogNewStream(SeedSource source, int32_t key) const;

    std::unordered_map<int32_t, engine::RandomState> m_States;
    int32_t m_BaseSeed = 0;
};
