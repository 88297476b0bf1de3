/*
 * Sets the engine's time scale from a base scale, a debug scale and a list of temporary events, of
 * which the one with the lowest scale wins. Starting an event takes a handle, a negative number
 * backed by a bit in `m_TakenHandles`, and ending it gives the bit back. `ResetTimeScale` combines
 * the parts; it runs when an event starts or ends, when the base scale changes, and in every
 * `Update` of the live manager once the timers have moved. While the game is paused it leaves the
 * engine's scale alone, so the zero that `Pause` set stays.
 */
#include "core/time/time_scale_manager.h"

#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(Core::TimeScaleManager) {}

namespace Core {

namespace {

constinit Weak<TimeScaleManager> s_Singleton;

constexpr const char* LogName = "TimeScaleManager";

} // namespace

// `mTimer` holds the time left and `mTime` the full length; `GetScale` needs both to tell how far
// a fade has come.
TimeScaleManager::TimeEvent::TimeEvent(int32_t handle, float scale, float duration, bool scaleTimer, bool affectsAudio,
                                       bool fadeOut)
    : mTimer(duration),
      mHandle(handle),
      mScale(scale),
      mTime(duration),
      mTimed(true),
      mScaleTimer(scaleTimer),
      mAffectsAudio(affectsAudio),
      mFadeOut(fadeOut) {}

float TimeScaleManager::TimeEvent::GetScale() const {
    if (!mFadeOut) return mScale;
    const float elapsed = mTime > 0 ? 1 - engine::Clamp01(mTimer / mTime) : 1;
    return 1 + (mScale - 1) * (1 - elapsed * elapsed);
}

Ref<TimeScaleManager> TimeScaleManager::Get() {
    return s_Singleton ? s_Singleton.Lock() : nullptr;
}

int32_t TimeScaleManager::StartTimeEvent(float scale, bool affectsAudio) {
    const auto manager = GetFor("StartTimeEvent");
    return manager ? manager->Begin({manager->GetHandle(), scale, affectsAudio}) : INVALID_HANDLE;
}

int32_t TimeScaleManager::StartTimeEvent(float scale, float duration, bool scaleTimer, bool affectsAudio,
                                         bool fadeOut) {
    const auto manager = GetFor("StartTimeEvent");
    if (!manager) return INVALID_HANDLE;
    return manager->Begin({manager->GetHandle(), scale, duration, scaleTimer, affectsAudio, fadeOut});
}

void TimeScaleManager::CreateTimeEvent(const TimeEvent& event) {
    const auto manager = GetFor("StartTimeEvent");
    if (!manager) return;

    auto& events = manager->m_CurrentTimeEvents;
    if (CountOf(events) >= MaxEvents) {
        DebugUtil::Error(Concat("TimeScaleManager.StartTimeEvent() attempting to start new timeevent ",
                                event.GetHandle(), " when max timeevents are active"));
        return;
    }
    // New events go to the front, and the search for the minimum keeps the first of equals.
    // Between events of the same scale, the newest therefore decides whether sound is affected.
    events.insert(events.begin(), event);
    manager->ResetTimeScale();
}

void TimeScaleManager::UpdateTimeEvent(int32_t handle, float scale, bool affectsAudio) {
    const auto manager = GetFor("UpdateTimeEvent");
    if (!manager) return;
    const auto event = manager->Find(handle);
    // The event is replaced whole, so nothing of its earlier duration or fade remains. The new
    // scale takes effect with the next `ResetTimeScale`, which this function does not call.
    if (event != manager->m_CurrentTimeEvents.end()) *event = TimeEvent(handle, scale, affectsAudio);
}

void TimeScaleManager::EndTimeEvent(int32_t handle) {
    const auto manager = GetFor("EndTimeEvent");
    if (!manager) return;
    const auto event = manager->Find(handle);
    if (event == manager->m_CurrentTimeEvents.end()) return;

    manager->m_CurrentTimeEvents.erase(event);
    // Handle -3 clears bit 2. A handle outside this range, which a caller may give to an event of
    // its own in `CreateTimeEvent`, has no bit.
    if (handle < 0 && handle >= -MaxEvents) manager->m_TakenHandles &= ~(1u << (-handle - 1));
    manager->ResetTimeScale();
    DebugUtil::Log(Format("[{0}] Ending time event: {1}", LogName, handle));
}

void TimeScaleManager::EndAllTimeEvents() {
    const auto manager = GetFor("EndAllTimeEvents");
    while (manager && !manager->m_CurrentTimeEvents.empty()) {
        EndTimeEvent(manager->m_CurrentTimeEvents.back().GetHandle());
    }
}

void TimeScaleManager::SetBaseTimeScale(float scale) {
    const auto manager = GetFor("SetBaseTimeScale");
    if (!manager) return;
    // The base scale is a factor in every result, so zero would stop the game without `m_Paused`
    // being set. A refused value leaves the old scale in force.
    if (scale < Util::LOW_PRECISION_EPSILON) {
        DebugUtil::Error(Concat("TimeScaleManager.SetBaseTimeScale: Time scale ", scale,
                                " is invalid. Base time scale cannot be <= 0."));
        return;
    }
    manager->m_BaseTimeScale = scale;
    manager->ResetTimeScale();
}

float TimeScaleManager::GetBaseTimeScale() {
    const auto manager = GetFor("GetBaseTimeScale");
    return manager ? manager->m_BaseTimeScale : 1;
}

float TimeScaleManager::GetAudioTimeScale() {
    const auto manager = GetFor("GetAudioTimeScale");
    if (!manager) return 1;
    // Sound ignores an event that does not affect audio: with a base and debug scale of 1 and such
    // an event at 0.3, the game runs at 0.3 and sound at 1.
    return manager->m_AffectAudio ? engine::Time::TimeScale() : manager->m_BaseTimeScale * manager->DebugScale();
}

float TimeScaleManager::GetRealDeltaTime() {
    return s_Singleton ? s_Singleton->RealDeltaTime() : engine::Time::DeltaTime();
}

void TimeScaleManager::PressedPause() {
    if (s_Singleton) s_Singleton->Pause();
}

void TimeScaleManager::PressedResume() {
    if (s_Singleton) s_Singleton->UnPause();
}

void TimeScaleManager::Pause() {
    m_Paused = true;
    ActualPause();
}

void TimeScaleManager::UnPause() {
    // Must be cleared first, as `ResetTimeScale` sets no scale while the flag is up. The scale is
    // worked out anew, so events that began or ended during the pause count.
    m_Paused = false;
    ResetTimeScale();
}

void TimeScaleManager::ActualPause() {
    m_FirstFramePaused = true;
    engine::Time::SetTimeScale(0);
}

void TimeScaleManager::ResetTimeScale() {
    m_AffectAudio = false;
    if (m_Paused) return;

    float scale = 1;
    if (!m_CurrentTimeEvents.empty()) {
        const TimeEvent& slowest = *std::ranges::min_element(m_CurrentTimeEvents, {}, &TimeEvent::GetScale);
        scale = slowest.GetScale();
        m_AffectAudio = slowest.ShouldAffectAudio();
    }
    engine::Time::SetTimeScale(scale * m_BaseTimeScale * DebugScale());
}

int32_t TimeScaleManager::GetHandle() {
    // The number of trailing ones is the index of the lowest free bit. With bits 0, 1 and 3 taken
    // it is 2, and the handle is -3.
    const int bit = std::countr_one(m_TakenHandles);
    if (bit >= MaxEvents) {
        DebugUtil::Error("TimeScaleManager.GetHandle() there are no free handles");
        return INVALID_HANDLE;
    }
    m_TakenHandles |= 1u << bit;
    return -(bit + 1);
}

// Steps grow with the value: 4 goes to 5, 5 to 10, 10 to 20 and 100 to 200.
void TimeScaleManager::EditorInc() {
    m_EditorSlowMo += m_EditorSlowMo >= 100 ? 100 : m_EditorSlowMo >= 10 ? 10 : m_EditorSlowMo >= 5 ? 5 : 1;
}

void TimeScaleManager::EditorDec() {
    if (m_EditorSlowMo <= 2) return;
    // The strict comparisons mirror `EditorInc` at its thresholds, so 200 goes back to 100, 20 to
    // 10, 10 to 5 and 5 to 4.
    m_EditorSlowMo -= m_EditorSlowMo > 100 ? 100 : m_EditorSlowMo > 10 ? 10 : m_EditorSlowMo > 5 ? 5 : 1;
}

Ref<TimeScaleManager> TimeScaleManager::GetFor(const char* operation) {
    if (!s_Singleton) DebugUtil::Error("TimeScaleManager.", operation, ": TimeScaleManager is null.");
    return Get();
}

void TimeScaleManager::Awake() {
    if (!s_Singleton) s_Singleton = this;
}

void TimeScaleManager::Start() {
    // Without this starting point, the first `Update` would count all the time since startup as
    // one frame.
    m_PreviousRealTimeSinceStartup = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

void TimeScaleManager::Update() {
    // A duplicate has no events, so it would undo the live manager's scale in every frame.
    if (s_Singleton != this) return;

    m_FirstFramePaused = false;
    // Timers move before the scale is set, so an event that runs out now no longer slows this
    // frame's result.
    AdvanceTimers();
    ResetTimeScale();

    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // Measured on the real clock, so events and pauses do not shrink it, but the base scale does:
    // 0.02 seconds at a base of 0.5 give 0.01.
    m_RealDeltaTime = (now - std::exchange(m_PreviousRealTimeSinceStartup, now)) * m_BaseTimeScale;
}

void TimeScaleManager::OnDestroy() {
    if (s_Singleton == this) s_Singleton = nullptr;
}

int32_t TimeScaleManager::Begin(const TimeEvent& event) {
    CreateTimeEvent(event);
    DebugUtil::Log(Format("[{0}] Starting time event: {1}", LogName, event.GetHandle()));
    return event.GetHandle();
}

std::vector<TimeScaleManager::TimeEvent>::iterator TimeScaleManager::Find(int32_t handle) {
    return std::ranges::find(m_CurrentTimeEvents, handle, &TimeEvent::GetHandle);
}

void TimeScaleManager::AdvanceTimers() {
    for (size_t slot = 0; slot < m_CurrentTimeEvents.size();) {
        TimeEvent& event = m_CurrentTimeEvents[slot];
        if (event.IsTimed() && event.Advance(event.IsTimerScaled() ? engine::Time::DeltaTime() : RealDeltaTime())) {
            // Erasing moves the next event into this slot, so `slot` stays where it is; advancing
            // would skip that event. `event` must not be used after this call.
            EndTimeEvent(event.GetHandle());
        } else {
            ++slot;
        }
    }
}

} // namespace Core
