#pragma once

#include "act/graph/act_track.h"
#include "act/variables/act_var_behaviour.h"

/// A track that changes one variable. Unless a subclass says otherwise, it only starts.
class ActVarTrack : public GOTrack {
    QUOR_TYPE(ActVarTrack);

public:
    using Source = ActVarSource;

    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    Color _EditorGetColor() const override { return TrackColors::ActVar; }

protected:
    Ref<SOActVar> m_Var;
    Ref<ActVarBehaviour> m_VarBehaviour;

private:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;

    Source m_Source = Source::Local;
};

class ActVarSetTrack : public ActVarTrack {
    QUOR_TYPE(ActVarSetTrack);

    void OnStart() override { m_VarBehaviour->SetVarValue(m_Var, m_Value.Value()); }

    SOInt m_Value{0};
};

/// Adds or subtracts at its start and, if asked, again at its end.
class ActVarMathTrack : public ActVarTrack {
    QUOR_TYPE(ActVarMathTrack);

public:
    EndEventType GetEndEventType() const override { return m_OnEnd ? EndEventType::EndTime : EndEventType::NoEndEvent; }

private:
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

    SOActVar::Operator m_Operator = SOActVar::Operator::Add;
    SOInt m_Value{1};
    bool m_OnEnd = false;
    SOActVar::Operator m_OperatorOnEnd = SOActVar::Operator::Subtract;
    SOInt m_ValueOnEnd{1};
};

/// Moves a variable evenly between two values. Interrupted, it leaves the value where it is.
class ActVarLerpTrack : public ActVarTrack {
    QUOR_TYPE(ActVarLerpTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

private:
    void OnStart() override { m_VarBehaviour->SetVarValue(m_Var, m_From.Value()); }
    bool OnUpdate(float time) override;
    void OnEnd() override { m_VarBehaviour->SetVarValue(m_Var, m_To.Value()); }

    SOFloat m_From{0};
    SOFloat m_To{1};
};

/// Starts a timer, which a `TimerCondition` reads.
class TimerTrack : public ActVarTrack {
    void OnStart() override { m_VarBehaviour->StartTimer(m_Var); }
};
