#pragma once

#include <map>

#include "ui/animation/rizev_controller.h"

/// What `RizevStateMachine` is for every enumeration.
class RizevStateMachineBase {
public:
    /// Stops the current state's controller. The state stays current, and setting it again plays it again.
    void Stop();

protected:
    void SetState(int state, const Ref<IRizevContext>& context);

    std::map<int, Ref<RizevController>> m_StateDict;
    int m_State = 0;

private:
    Ref<RizevController> m_StateController;
};

/// Plays the controller of a widget's current state, and stops that of the state before.
template <class TState>
class RizevStateMachine : public RizevStateMachineBase {
public:
    TState State() const { return static_cast<TState>(m_State); }

    void AddState(TState state, const Ref<RizevController>& controller) {
        m_StateDict[static_cast<int>(state)] = controller;
    }

    void InitializeState(TState state, const Ref<RizevController>& controller,
                         const Ref<engine::SceneObject>& sceneObject) {
        controller->Initialize(sceneObject);
        AddState(state, controller);
    }

    void SetState(TState state, const Ref<IRizevContext>& context = nullptr) {
        RizevStateMachineBase::SetState(static_cast<int>(state), context);
    }
};
