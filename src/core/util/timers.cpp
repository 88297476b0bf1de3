/*
 * Measures time in two ways. The safe timers and the stopwatch compare readings of a clock, most
 * of them keeping the last reading and accounting for the difference on `Update`; the milliseconds
 * timer stores its end instead. `Timer` adds up the deltas it is given, and its hooks let
 * `AutoTimer` join and leave the update phase as it starts, pauses, stops or completes.
 * `TimeRange` only holds two timestamps and converts them for display.
 */
#include "core/util/timers.h"

#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/numeric.h"

using Core::Util::EPSILON;

namespace {

void RequireNotNegative(int64_t seconds, std::string_view argument) {
    if (seconds < 0) throw engine::OutOfRangeException(Concat(argument, " must not be negative"));
}

} // namespace

void SafeTimer::InitTimer(float duration) {
    m_RemainingTime = duration;
    m_LastUpdateTime = GetNow();
}

void SafeTimer::Update() {
    if (IsDone()) return;
    const int64_t now = GetNow();
    // A 10 second timer set at 1000 and updated at 1004 has 6 left. Moving the mark afterwards
    // keeps those 4 seconds from being counted again.
    m_RemainingTime -= static_cast<float>(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
}

void SafeTimer::ApplyDeltaTime(float delta) {
    // A timer that is done stays done; only `InitTimer` starts it again.
    if (!IsDone()) m_RemainingTime += delta;
}

float SafeTimer::GetRemainingTime() const {
    return std::max(m_RemainingTime, 0.0f);
}

bool SafeTimer::IsDone() const {
    return m_RemainingTime < EPSILON;
}

int64_t SafeTimer::GetNow() const {
    return Chrono::UtcNowTimestamp();
}

void SafeLongTimer::InitTimer(int64_t duration) {
    m_RemainingTime = duration;
    m_LastUpdateTime = GetNow();
}

void SafeLongTimer::Update() {
    if (IsDone()) return;
    const int64_t now = GetNow();
    // The difference is taken as last minus now, so adding it counts down. Saturating keeps an
    // extreme value from wrapping round to the other sign.
    m_RemainingTime = engine::SaturatingAdd(m_RemainingTime, m_LastUpdateTime - now);
    m_LastUpdateTime = now;
}

int64_t SafeLongTimer::GetNow() const {
    return Chrono::UtcNowTimestamp();
}

void SafeMilisecondsTimer::ApplyDeltaTime(double delta) {
    // An end of 0 stands for a timer that was reset or never set, and must not turn into a real
    // end time.
    if (m_EndTime >= EPSILON) m_EndTime += delta;
}

float SafeMilisecondsTimer::GetRemainingTime() const {
    // Worked out afresh from the clock on each call: an end at 5000 read at 4200 leaves 800.
    return static_cast<float>(std::max(m_EndTime - GetNow(), 0.0));
}

bool SafeMilisecondsTimer::IsDone() const {
    return GetRemainingTime() < EPSILON;
}

double SafeMilisecondsTimer::GetNow() const {
    return Chrono::UtcNowMilliseconds();
}

SafeStopwatch::SafeStopwatch(int64_t elapsedSeconds) {
    RequireNotNegative(elapsedSeconds, "elapsedSeconds");
    Reset(elapsedSeconds);
}

void SafeStopwatch::Reset(int64_t elapsedTime) {
    RequireNotNegative(elapsedTime, "elapsedTime");
    m_LastUpdateTime = GetNow();
    m_DeltaTime = 0;
    m_ElapsedTime = elapsedTime;
}

void SafeStopwatch::Update() {
    const int64_t now = GetNow();
    m_DeltaTime = now - m_LastUpdateTime;
    m_ElapsedTime = engine::SaturatingAdd(m_ElapsedTime, m_DeltaTime);
    m_LastUpdateTime = now;
}

int64_t SafeStopwatch::GetUpdatedElapsedTime() {
    Update();
    return m_ElapsedTime;
}

// Each call begins a new span, so a second call within the same clock second returns 0.
int64_t SafeStopwatch::GetUpdatedDeltaTime() {
    Update();
    return m_DeltaTime;
}

int64_t SafeStopwatch::GetNow() const {
    return Chrono::UtcNowTimestamp();
}

void Timer::Start(Delegate<void()> onComplete) {
    m_OnCompleteCallback = std::move(onComplete);
    SecondsElapsed = 0;
    // The state is set before the hook, through which `AutoTimer` registers for updates.
    IsActive = true;
    OnStart();
}

void Timer::Stop() {
    IsActive = false;
    SecondsElapsed = 0;
    OnStop();
}

void Timer::Pause() {
    IsActive = false;
    OnPause();
}

void Timer::Resume() {
    IsActive = true;
    OnResume();
}

void Timer::SetComplete() {
    // Leaving the update phase may drop the last other reference.
    const Ref<Timer> self = this;
    IsActive = false;
    // Cuts off any overshoot, so the hook and the callback see an inactive timer with exactly 0
    // seconds remaining: 2.03 of 2 seconds becomes 2.
    SecondsElapsed = Duration;
    OnComplete();
    if (m_OnCompleteCallback) m_OnCompleteCallback();
}

void Timer::Advance(double delta) {
    SecondsElapsed += delta;
    if (IsComplete()) SetComplete();
}

void ManualTimer::Update(double delta) {
    if (IsActive) Advance(delta);
}

void AutoTimer::OnUpdate(double deltaTime) {
    // A pass that is under way still calls those who left during it.
    if (m_Registered) Advance(deltaTime);
}

void AutoTimer::OnComplete() {
    // `SetComplete` can also be called on a timer that is paused or was never started, which has
    // no registration to remove.
    if (m_Registered) Deregister();
}

void AutoTimer::Register() {
    m_Registered = true;
    Chrono::Register(this, 0);
}

void AutoTimer::Deregister() {
    m_Registered = false;
    Chrono::Deregister(this);
}

TimeRange::TimeRange(int64_t start, int64_t end) : m_Start(start), m_End(end) {
    // Equal times are allowed and give a duration of 0.
    if (end >= start) return;
    throw engine::InvalidOperationException(
        Format("Start time should be smaller or equal to end time, start: {0}, end: {1}", start, end));
}

int64_t TimeRange::Duration() const {
    // Timestamps at opposite ends of the 64-bit range differ by more than it can hold, where a
    // plain signed subtraction would be undefined.
    return engine::WrapSub(m_End, m_Start);
}

DateTime TimeRange::StartDateTime() const {
    return Chrono::TimestampToDateTime(m_Start);
}

DateTime TimeRange::EndDateTime() const {
    return Chrono::TimestampToDateTime(m_End);
}

std::string TimeRange::StartString() const {
    return Chrono::DateTimeToString(StartDateTime());
}

std::string TimeRange::EndString() const {
    return Chrono::DateTimeToString(EndDateTime());
}
