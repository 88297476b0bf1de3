#pragma once

#include "act/graph/act_condition.h"
#include "combat/act/unit_params.h"
#include "core/util/kept_cast.h"

/// The base of the conditions that judge a unit's params. Params of any other kind make it false.
class UnitCondition : public GOCondition {
public:
    bool Evaluate(const Ref<ActParams>& params) override {
        // Asked of every condition of every graph in each frame: the kind of params is found by a kept cast.
        UnitParams* unitParams = Core::Util::KeptCast<UnitParams>(params.Get());
        return unitParams && EvaluateParams(*unitParams);
    }

protected:
    virtual bool EvaluateParams(UnitParams& params) { return true; }
};
