#pragma once

#include <string>

#include "act/graph/act_condition.h"
#include "engine/scene/behaviour.h"

/// Holds while the account plays one data variant.
class ABTestCondition : public ActCondition {
    QUOR_TYPE(ABTestCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

private:
    std::string m_Variant = "Tavorin";
};

/// Destroys its object when it becomes active in any other data variant than its own.
class ABTestCullBehaviour : public engine::Behaviour {
    QUOR_TYPE(ABTestCullBehaviour);

private:
    void OnEnable() override;

    std::string m_Variant = "Tavorin";
};
