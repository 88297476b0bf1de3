#pragma once

#include "act/graph/act_condition.h"
#include "act/variables/act_var_behaviour.h"
#include "combat/act/unit_condition.h"
#include "combat/stats/stat_value.h"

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

/// A condition on one variable against a stat of the params' unit. Its local store is the unit's shared one.
class ActVarUnitCondition : public UnitCondition {
    QUOR_TYPE(ActVarUnitCondition);

protected:
    bool EvaluateParams(UnitParams& params) final;
    virtual bool Test(const ActVarBehaviour& store, float stat) const = 0;
    std::string Describe(std::string_view comparison) const;

    ActVarSource m_Source = ActVarSource::Local;
    Ref<SOActVar> m_Var;
    StatValue::Unit::Float m_StatValue{0};

private:
    Ref<ActVarBehaviour> m_Vars;
};

/// Compares the variable with a stat of the unit.
class ActVarStatCondition : public ActVarUnitCondition {
    QUOR_TYPE(ActVarStatCondition);

public:
    using Operator = ActVarValueCondition::Operator;

    std::string ToString() const override;

private:
    bool Test(const ActVarBehaviour& store, float stat) const override;

    Operator m_Operator = Operator::GreaterThan;
};

/// Compares the time since a timer was started with a stat of the unit. A time just reached counts as greater.
class TimerStatCondition : public ActVarUnitCondition {
    QUOR_TYPE(TimerStatCondition);

public:
    using Operator = TimerCondition::Operator;

    std::string ToString() const override;

private:
    bool Test(const ActVarBehaviour& store, float stat) const override;

    Operator m_Operator = Operator::GreaterThan;
};
