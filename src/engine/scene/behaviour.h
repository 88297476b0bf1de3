#pragma once

#include <array>

#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

namespace engine {

/// A component with callbacks and routines. An exception ends the one callback or routine, and is logged.
class Behaviour : public Component {
    QUOR_TYPE(Behaviour);

public:
    bool Enabled() const { return m_EnabledSelf; }
    void SetEnabled(bool enabled);
    /// True from `OnEnable` until `OnDisable`.
    bool IsActiveAndEnabled() const { return HasBehaviourFlag(Running); }

    /// Takes the routine's first step now. It stops when this is destroyed or its scene object is deactivated, but not
    /// when this is only disabled. On an inactive object it logs an error and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& run) { run.Stop(); }
    void StopAllRoutines() {
        ++m_RoutineEpoch;
        m_BehaviourFlags &= ~MayRunRoutines;
    }

    /// A behaviour with nothing to do for a while leaves the pass of `Update`, or of `LateUpdate`, so that it costs
    /// nothing per frame, and joins it again when it has work; it then comes last in that pass's order. The switch
    /// holds across disabling and deactivation, and does not make a class that lacks the callback take part.
    void SetUpdating(bool updating) { SetInPhase(UpdatePhase, updating); }
    void SetLateUpdating(bool updating) { SetInPhase(LatePhase, updating); }

protected:
    /// When the scene object first becomes active, even if this is disabled. All fields of its tree are set by then.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before its first update.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only if `Awake` has run.
    virtual void OnDestroy() {}

    /// Its scene object, or an ancestor, got another parent. Only while active and enabled, like the next.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Application;
    friend class Transform;
    friend class UpdateLists;
    friend struct detail::RoutineRun;

    enum Phase : uint8_t { StartPhase, FixedPhase, UpdatePhase, LatePhase, PhaseCount };
    /// Of `m_BehaviourFlags`, which lie on the object's first cache line, so that a walk that switches many behaviours
    /// on or off reads that line of each and, of one in no phase and without routines, nothing more.
    enum Flag : uint8_t {
        Awoken = 1 << 0,
        /// From `OnEnable` until `OnDisable`.
        Running = 1 << 1,
        /// A routine was started since the routines were last stopped.
        MayRunRoutines = 1 << 2,
        /// In the list of the phase, `1 << phase` from here on: its slot there is `m_PhaseSlots[phase]`.
        InPhases = 1 << 4,
    };
    static constexpr uint8_t InPhase(Phase phase) { return static_cast<uint8_t>(InPhases << phase); }
    bool HasBehaviourFlag(uint8_t flags) const { return (m_BehaviourFlags & flags) != 0; }
    void SetBehaviourFlag(uint8_t flags, bool on) {
        m_BehaviourFlags = on ? m_BehaviourFlags | flags : m_BehaviourFlags & ~flags;
    }

    // Override these freely. They are private because these versions take the behaviour out of their phase for good.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    void OnDoomed() final { OnHierarchyActivation(false); }
    void TearDown() final;
    void OnHierarchyActivation(bool active) final;
    void RefreshRunning();
    /// Switches it into or out of the phases, with `OnEnable` or `OnDisable`, when that changes.
    void SetRunning(bool running);
    void Call(void (Behaviour::*callback)());
    void SetInPhase(Phase phase, bool taking);

    /// Where `m_EnabledSelf` lies, which the registration names: it is the engine object's.
    static size_t EnabledSelfOffset();

    // Whether it is enabled, and which phases it skips or has paused with the switches above, lie in the object's
    // first 16 bytes with its flags (`EngineObject`).
    uint32_t m_RoutineEpoch = 0;
    std::array<int32_t, PhaseCount> m_PhaseSlots{-1, -1, -1, -1};
};

} // namespace engine
