#pragma once

#include "engine/scene/authored_event.h"
#include "ui/animation/rizev_player.h"

/// Listeners that are called once in a run: at its start, at a time, or when it stops. One whose time has not come
/// fires when the run stops, unless it is told not to. It never keeps a run alive.
class RizevEvent : public IRizevPlayer {
    QUOR_TYPE(RizevEvent);

public:
    static constexpr float AtStart = 0;
    static constexpr float AtEnd = -1;

    RizevEvent() = default;
    RizevEvent(const Delegate<void()>& action, float startTime);

    float StartTime() const { return m_StartTime; }
    int CompareTo(const RizevEvent& other) const { return RizevTiming::Compare(m_StartTime, other.m_StartTime); }
    Ref<IRizevPlayer> InstatiatePlayer(const Ref<engine::SceneObject>&) { return this; }

    /// Whether it was made for this action and time, and still calls it.
    bool IsFor(const Delegate<void()>& action, float startTime) const;
    void UnregisterAction(const Delegate<void()>& action);
    bool IsUnregistered() const { return m_Unregistered; }

    bool IsPlaying() const override { return false; }
    void Play(const Ref<IRizevContext>& context, float offsetStartTime) override;
    void UpdatePlaying(float deltaTime) override;
    void Stop() override;

    /// Readies it for a run without firing it.
    void Arm(float offsetStartTime);
    /// True when it is owed at a stop. It then counts as fired, and the caller must `Invoke` it.
    bool TryClaimAtStop();
    void Invoke();

private:
    void Fire();

    bool m_NoInvokeOnStop = false;
    float m_StartTime = AtStart;
    engine::AuthoredEvent m_Event;
    Delegate<void()> m_RegisteredAction;
    bool m_Unregistered = false;
    float m_OffsetStartTime = 0;
    float m_Timer = 0;
    bool m_Invoked = false;
};
