#include "ui/animation/rizev_state_machine.h"

void RizevStateMachineBase::Stop() {
    // Forgotten first, as one of its end actions may set another state.
    if (const auto controller = std::exchange(m_StateController, nullptr)) controller->Stop();
}

void RizevStateMachineBase::SetState(int state, const Ref<IRizevContext>& context) {
    if (m_StateController && state == m_State) return;
    Stop();
    // The state asked for here wins over one that an end action has just set.
    Stop();
    m_State = state;
    const auto* controller = FindValue(m_StateDict, state);
    m_StateController = controller ? *controller : nullptr;
    if (m_StateController) m_StateController->Play(context);
}
