/*
 * Writes to a scene object's variables as tracks play: initialization looks up the ActVarBehaviour
 * store once, and the start, update and end callbacks then write through it, so OnInitialize must
 * come before them all.
 */
#include "act/variables/act_var_tracks.h"

#include "engine/reflect/register.h"

bool ActVarTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!GOTrack::OnInitialize(defaultParams)) return false;
    m_VarBehaviour = ActVarBehaviour::Get(m_Source, m_SceneObject);
    return true;
}

void ActVarMathTrack::OnStart() {
    m_VarBehaviour->VarMath(m_Var, m_Operator, static_cast<float>(m_Value.Value()));
}

void ActVarMathTrack::OnEnd() {
    m_VarBehaviour->VarMath(m_Var, m_OperatorOnEnd, static_cast<float>(m_ValueOnEnd.Value()));
}

bool ActVarLerpTrack::OnUpdate(float time) {
    const float duration = GetScaledDuration();
    // A duration of zero or less gives fraction 0, which avoids a division by zero. From 2 to 6,
    // time 1 of 4 gives 3.
    m_VarBehaviour->SetVarValue(m_Var, engine::Lerp(m_From.Value(), m_To.Value(), duration > 0 ? time / duration : 0));
    return true;
}

QUOR_REGISTER(ActVarTrack) {
    type.Abstract();
    QUOR_FIELDS(m_Source, m_Var);
}

QUOR_REGISTER(ActVarSetTrack) {
    QUOR_FIELDS(m_Value);
}

QUOR_REGISTER(ActVarMathTrack) {
    QUOR_FIELDS(m_Operator, m_Value, m_OnEnd, m_OperatorOnEnd, m_ValueOnEnd);
}

QUOR_REGISTER(ActVarLerpTrack) {
    QUOR_FIELDS(m_From, m_To);
}

QUOR_REGISTER(TimerTrack) {}
