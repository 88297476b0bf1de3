#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace Core {

/// Arbitrates requests to slow or freeze the game: the engine's time scale is the smallest scale of up to ten events,
/// times a base scale, times a debug percentage. It also measures real frame time, for what moves while the game is
/// frozen. The static operations log an error while no manager exists.
class TimeScaleManager : public engine::Behaviour {
    QUOR_TYPE(TimeScaleManager);

public:
    /// One request for a time scale.
    class TimeEvent {
    public:
        TimeEvent(int32_t handle, float scale, bool affectsAudio)
            : mHandle(handle), mScale(scale), mAffectsAudio(affectsAudio) {}
        TimeEvent(int32_t handle, float scale, float duration, bool scaleTimer, bool affectsAudio, bool fadeOut);

        int32_t GetHandle() const { return mHandle; }
        /// A fading event eases back to 1, fastest at the end.
        float GetScale() const;
        bool IsTimed() const { return mTimed; }
        bool IsTimerScaled() const { return mScaleTimer; }
        bool ShouldAffectAudio() const { return mAffectsAudio; }
        /// True once the timer has run out.
        bool Advance(float seconds) { return (mTimer -= seconds) <= 0; }

    private:
        float mTimer = -1;
        int32_t mHandle;
        float mScale;
        float mTime = 0;
        bool mTimed = false;
        bool mScaleTimer = false;
        bool mAffectsAudio;
        bool mFadeOut = false;
    };

    static constexpr int32_t INVALID_HANDLE = -11;

    static Ref<TimeScaleManager> Get();
    static bool Exists() { return static_cast<bool>(Get()); }
    static int32_t InvalidHandle() { return INVALID_HANDLE; }

    /// Starts an event that lasts until it is ended by its handle.
    static int32_t StartTimeEvent(float scale, bool affectsAudio);
    /// Starts an event that ends by itself, after `duration` seconds of real time or, with `scaleTimer`, game time.
    static int32_t StartTimeEvent(float scale, float duration, bool scaleTimer, bool affectsAudio, bool fadeOut);
    static void CreateTimeEvent(const TimeEvent& event);
    /// Makes the event an untimed one with another scale, from the next frame at the latest.
    static void UpdateTimeEvent(int32_t handle, float scale, bool affectsAudio);
    /// A handle of no active event is ignored.
    static void EndTimeEvent(int32_t handle);
    static void EndAllTimeEvents();

    static void SetBaseTimeScale(float scale);
    static float GetBaseTimeScale();
    static float GetAudioTimeScale();
    /// The real length of the last frame times the base scale; 0 while paused.
    static float GetRealDeltaTime();
    static void PressedPause();
    static void PressedResume();

    /// Holds the time scale at 0 and stops all timers, whatever events start or end.
    void Pause();
    void UnPause();
    /// Freezes the game until the manager's next update.
    void ActualPause();
    float RealDeltaTime() const { return m_Paused && !m_FirstFramePaused ? 0 : m_RealDeltaTime; }
    /// Works the engine's time scale out again.
    void ResetTimeScale();
    /// Takes a free handle, from -1 to -10.
    int32_t GetHandle();

    int32_t GetEditorSlowMo() const { return m_EditorSlowMo; }
    void EditorInc();
    void EditorDec();
    void EditorStep() {}

private:
    static constexpr int MaxEvents = 10;

    /// Logs the absence of a manager on behalf of `operation`.
    static Ref<TimeScaleManager> GetFor(const char* operation);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int32_t Begin(const TimeEvent& event);
    std::vector<TimeEvent>::iterator Find(int32_t handle);
    void AdvanceTimers();
    float DebugScale() const { return static_cast<float>(m_EditorSlowMo) / 100; }

    /// Newest first.
    std::vector<TimeEvent> m_CurrentTimeEvents;
    /// Bit k is set while the handle -(k + 1) is taken.
    uint32_t m_TakenHandles = 0;
    float m_PreviousRealTimeSinceStartup = 0;
    float m_RealDeltaTime = 0;
    float m_BaseTimeScale = 1;
    bool m_Paused = false;
    bool m_FirstFramePaused = false;
    bool m_AffectAudio = false;
    int32_t m_EditorSlowMo = 100;
};

/// One time-scale event held by its owner from a start to an end, such as a menu that stops the game while it is open.
/// A start ends the event still held; an end without one does nothing.
class TimeScaleHold {
public:
    void Start(float scale, bool affectsAudio) {
        End();
        m_Handle = TimeScaleManager::StartTimeEvent(scale, affectsAudio);
    }
    void End() {
        if (!IsHeld()) return;
        TimeScaleManager::EndTimeEvent(m_Handle);
        m_Handle = TimeScaleManager::INVALID_HANDLE;
    }
    bool IsHeld() const { return m_Handle != TimeScaleManager::INVALID_HANDLE; }
    /// The invalid handle while none is held.
    int32_t Handle() const { return m_Handle; }

private:
    int32_t m_Handle = TimeScaleManager::INVALID_HANDLE;
};

} // namespace Core
