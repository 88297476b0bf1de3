#pragma once

#include "act/variables/act_var_conditions.h"
#include "combat/act/unit_condition.h"
#include "combat/stats/stat_value.h"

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
