#pragma once

#include "act/graph/act_condition.h"
#include "act/variables/act_var_behaviour.h"

/// A condition on one variable. It finds its store when it is first evaluated.
class ActVarCondition : public GOCondition {
    QUOR_TYPE(ActVarCondition);

public:
    using Source = ActVarSource;

    bool Evaluate(const Ref<ActParams>& params) final;

protected:
    virtual bool Test(const ActVarBehaviour& store) const = 0;
    std::string Describe(std::string_view comparison, std::string_view value) const;

    Ref<SOActVar> m_Var;

private:
    Source m_Source = Source::Local;
    Ref<ActVarBehaviour> m_Vars;
};

class ActVarFloatCondition : public ActVarCondition {
    QUOR_TYPE(ActVarFloatCondition);

public:
    enum class Operator { GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Approximately };

    std::string ToString() const override;

private:
    bool Test(const ActVarBehaviour& store) const override;

    Operator m_Operator = Operator::GreaterThan;
    SOFloat m_FloatValue{0};
};

/// Compares the variable, rounded to a whole number.
class ActVarValueCondition : public ActVarCondition {
    QUOR_TYPE(ActVarValueCondition);

public:
    enum class Operator { GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Equal };

    std::string ToString() const override;

private:
    bool Test(const ActVarBehaviour& store) const override;

    Operator m_Operator = Operator::GreaterThan;
    SOInt m_IntValue{0};
};

/// Compares the time since a timer was started. A time that is just reached counts as greater.
class TimerCondition : public ActVarCondition {
    QUOR_TYPE(TimerCondition);

public:
    enum class Operator { GreaterThan, LessThan };

    std::string ToString() const override;

private:
    bool Test(const ActVarBehaviour& store) const override;

    Operator m_Operator = Operator::GreaterThan;
    SOFloat m_Time{0};
};
