#pragma once

#include <cstdint>
#include <string>

#include "core/time/updatable.h"
#include "engine/base/date_time.h"
#include "engine/base/delegate.h"

// The safe timers are plain values that read the corrected wall clock, so time in the background counts too. A
// subclass with a clock of its own must start itself in its constructor: the base's cannot reach its `GetNow`.

/// Counts down at each whole second of the clock, but only as far as the last `Update`. It starts out done.
class SafeTimer {
public:
    SafeTimer() = default;
    explicit SafeTimer(float duration) { InitTimer(duration); }
    virtual ~SafeTimer() = default;

    void InitTimer(float duration);
    void ResetTimer() { m_RemainingTime = 0; }
    void Update();
    /// Lengthens a running timer; a negative delta shortens it.
    void ApplyDeltaTime(float delta);
    float GetRemainingTime() const;
    bool IsDone() const;

protected:
    virtual int64_t GetNow() const;

private:
    int64_t m_LastUpdateTime = 0;
    float m_RemainingTime = -1;
};

/// A `SafeTimer` of whole seconds, for spans that a float cannot hold exactly.
class SafeLongTimer {
public:
    SafeLongTimer() = default;
    explicit SafeLongTimer(int64_t duration) { InitTimer(duration); }
    virtual ~SafeLongTimer() = default;

    void InitTimer(int64_t duration);
    void Update();
    int64_t GetRemainingTime() const { return IsDone() ? 0 : m_RemainingTime; }
    bool IsDone() const { return m_RemainingTime <= 0; }

protected:
    virtual int64_t GetNow() const;

private:
    int64_t m_LastUpdateTime = 0;
    int64_t m_RemainingTime = -1;
};

/// Counts down in milliseconds, and needs no update. It starts out done.
class SafeMilisecondsTimer {
public:
    SafeMilisecondsTimer() = default;
    explicit SafeMilisecondsTimer(double duration) { InitTimer(duration); }
    virtual ~SafeMilisecondsTimer() = default;

    void InitTimer(double duration) { m_EndTime = GetNow() + duration; }
    void ResetTimer() { m_EndTime = 0; }
    /// Moves the end, also one that has passed, unless the timer was reset or never set.
    void ApplyDeltaTime(double delta);
    float GetRemainingTime() const;
    bool IsDone() const;

protected:
    virtual double GetNow() const;

private:
    double m_EndTime = 0;
};

/// Counts up in whole seconds, as far as the last update. A negative starting time throws `OutOfRangeException`.
class SafeStopwatch {
public:
    SafeStopwatch() { Reset(); }
    explicit SafeStopwatch(int64_t elapsedSeconds);
    virtual ~SafeStopwatch() = default;

    void Reset(int64_t elapsedTime = 0);
    void Update();
    int64_t GetUpdatedElapsedTime();
    int64_t GetUpdatedDeltaTime();
    int64_t GetElapsedTime() const { return m_ElapsedTime; }
    /// What the last update added.
    int64_t DeltaTime() const { return m_DeltaTime; }

protected:
    virtual int64_t GetNow() const;

private:
    int64_t m_LastUpdateTime = 0;
    int64_t m_DeltaTime = 0;
    int64_t m_ElapsedTime = 0;
};

/// Adds up frame times, in seconds, and calls back on reaching its duration.
class Timer : public virtual Object {
public:
    void Start(Delegate<void()> onComplete = nullptr);
    /// Also clears the elapsed time, which `Pause` keeps.
    void Stop();
    void Pause();
    void Resume();
    void AdjustDuration(double adjustment) { Duration += adjustment; }
    void SetComplete();

    double SecondsRemaining() const { return Duration - SecondsElapsed; }
    bool IsComplete() const { return SecondsElapsed >= Duration; }

    double Duration;
    bool IsActive = false;
    double SecondsElapsed = 0;

protected:
    explicit Timer(double duration) : Duration(duration) {}

    void Advance(double delta);

    /// Each runs after the state has changed; `OnComplete` runs before the callback.
    virtual void OnStart() {}
    virtual void OnStop() {}
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual void OnComplete() {}

private:
    Delegate<void()> m_OnCompleteCallback;
};

/// A timer that its owner feeds.
class ManualTimer : public Timer {
public:
    explicit ManualTimer(double duration) : Timer(duration) {}

    void Update(double delta);
};

/// A timer that the update phase feeds.
class AutoTimer : public Timer, public IUpdatable {
public:
    explicit AutoTimer(double duration) : Timer(duration) {}

    void OnUpdate(double deltaTime) override;

private:
    void OnStart() override { Register(); }
    void OnStop() override { Deregister(); }
    void OnResume() override { Register(); }
    void OnPause() override { Deregister(); }
    void OnComplete() override;

    void Register();
    void Deregister();

    bool m_Registered = false;
};

/// Two timestamps of the corrected clock, in whole seconds.
class TimeRange {
public:
    TimeRange() = default;
    /// Throws `InvalidOperationException` for an end before the start.
    TimeRange(int64_t start, int64_t end);

    int64_t Start() const { return m_Start; }
    int64_t End() const { return m_End; }
    int64_t Duration() const;
    DateTime StartDateTime() const;
    DateTime EndDateTime() const;
    std::string StartString() const;
    std::string EndString() const;
    bool operator==(const TimeRange&) const = default;

private:
    int64_t m_Start = 0;
    int64_t m_End = 0;
};
