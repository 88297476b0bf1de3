#pragma once

#include "act/graph/act_condition.h"
#include "act/graph/unit_params.h"

/// The base of the conditions that judge a unit's params. Params of any other kind make it false.
class UnitCondition : public GOCondition {
public:
    bool Evaluate(const Ref<ActParams>& params) override {
        const Ref<UnitParams> unitParams = Cast<UnitParams>(params);
        return unitParams && EvaluateParams(*unitParams);
    }

protected:
    virtual bool EvaluateParams(UnitParams& params) { return true; }
};
