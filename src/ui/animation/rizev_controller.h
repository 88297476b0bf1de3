#pragma once

#include <string>
#include <vector>

#include "core/time/updatable.h"
#include "engine/base/delegate.h"
#include "ui/animation/rizev_set.h"

class RizevController;
class RizevEvent;

/// An alpha starts, with itself, every beta of the same ID above or below its object.
enum class RizevControllerMode { Solo, Alpha, Beta };

/// A component that owns controllers, and lets alphas and betas find them.
class IRizevControllerSource : public virtual Object {
public:
    virtual void AddControllers(std::vector<Ref<RizevController>>& controllers) = 0;
};

/// The rarely changed settings of a controller.
class RizevAdvanced {
    QUOR_TYPE(RizevAdvanced);

public:
    /// A delay of N skips the first N - 1 updates.
    int StartFrameDelay() const { return m_StartFrameDelay; }
    bool UseUnScaledTime() const { return m_UnscaledDeltaTime; }
    /// The seconds between one beta and the next.
    float IncrementBetaStartTime() const { return m_IncrementBetaStartTime; }

private:
    int m_StartFrameDelay = 0;
    bool m_UnscaledDeltaTime = true;
    float m_IncrementBetaStartTime = 0;
};

/// One UI animation: timed steps and events, bound to a scene object and run by the clock while it plays. A component
/// holds it as `Ref<RizevController> m_Open = New<RizevController>();`.
///
/// End actions run once for each run, finished or interrupted, unless the object is gone; with nothing to wait for
/// they run inside `Play`. An action may play or stop any controller, this one included.
class RizevController : public IUpdatable {
    QUOR_TYPE(RizevController);

public:
    using Action = Delegate<void()>;

    RizevController() = default;
    RizevController(RizevControllerMode mode, std::string alphaID) : m_Mode(mode), m_AlphaID(std::move(alphaID)) {}

    /// Binds it, unless it is bound to an object that still exists.
    void Initialize(const Ref<engine::SceneObject>& sceneObject);
    bool IsValid() const { return static_cast<bool>(m_SceneObject); }

    /// Interrupts a run in progress. Only an alpha can offset a run, so `offsetStartTime` has no effect.
    void Play(const Ref<IRizevContext>& context = nullptr, float offsetStartTime = 0);
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    bool CanPlay() const { return m_Mode != RizevControllerMode::Beta; }

    RizevControllerMode Mode() const { return m_Mode; }
    const std::string& AlphaID() const { return m_AlphaID; }

    /// A start time of 0 is the start, and a negative one the end.
    void RegisterAction(const Action& action, float startTime);
    void RegisterActionOnStart(const Action& action);
    void RegisterActionOnEnd(const Action& action);
    void UnregisterAction(const Action& action, float startTime);
    void UnregisterActionOnStart(const Action& action);
    void UnregisterActionOnEnd(const Action& action);

    /// Has the next start build the players anew.
    void EditorSetDirty() { m_EditorDirty = true; }
    /// Sorts the authored events.
    void OnValidate();

    void OnUpdate(double deltaTime) override;
    /// Joins a beta to the run in progress, if there is one.
    void _InternalAddBeta(const Ref<RizevController>& beta);

private:
    struct RegisteredAction {
        Action Callback;
        float StartTime;
    };

    void BuildPlayers();
    void StartInternal(const Ref<IRizevContext>& context, float offsetStartTime);
    void StartBetas();
    void StartBeta(RizevController& beta);
    void TryStop();
    void StopPlayers();
    void DropUnregisteredEvents();
    /// Visits steps, then events, for as long as the run lasts; false when an action ended or replaced it.
    template <class Visit>
    bool ForEachPlayer(Visit visit);

    RizevControllerMode m_Mode = RizevControllerMode::Solo;
    std::string m_AlphaID;
    RizevSet m_Animations;
    std::vector<Ref<RizevEvent>> m_AnimationEvents;
    RizevAdvanced m_AdvancedSettings;

    std::vector<RegisteredAction> m_RegisteredActions;
    std::vector<Ref<IRizevPlayer>> m_Players;
    std::vector<Ref<RizevEvent>> m_Events;
    bool m_Playing = false;
    /// Changes at every start and stop.
    uint32_t m_Run = 0;
    int m_FrameCount = 0;
    Ref<IRizevContext> m_Context;
    float m_OffsetStartTime = 0;
    Ref<engine::SceneObject> m_SceneObject;
    std::vector<Ref<IRizevControllerSource>> m_BetaSources;
    std::vector<Ref<RizevController>> m_BetaControllers;
    bool m_EditorDirty = false;
};

/// A controller at a time of a tree of animations.
struct RizevTreeNode {
    Ref<RizevController> m_Handler;
    bool m_Guaranteed = false;
    bool m_AfterStartDelay = false;
    float m_Timing = -1;
    bool m_Played = false;

    int CompareTo(const RizevTreeNode& other) const { return RizevTiming::Compare(m_Timing, other.m_Timing); }
};
