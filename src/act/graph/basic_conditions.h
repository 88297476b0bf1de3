#pragma once

#include "act/graph/act_condition.h"

class DebugOption;

/// Inverts the next ordinary condition of its node.
class NotCondition final : public ActCondition {};

/// Closes one run of conditions that must all pass, and opens the next.
class OrCondition final : public ActCondition {};

/// Gives its node a share of the parent's random draw.
class RandomCondition final : public ActCondition {
    QUOR_TYPE(RandomCondition);

public:
    float GetWeight() const { return m_Weight; }

private:
    float m_Weight = 10;
};

/// Passes by a draw of its own.
class MaybeCondition : public ActCondition {
    QUOR_TYPE(MaybeCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

private:
    float m_Percent = 0.5f;
};

class FalseCondition : public ActCondition {
public:
    bool Evaluate(const Ref<ActParams>& params) override { return false; }
};

/// Passes while the named debug option is on.
class DebugOptionCondition : public ActCondition {
    QUOR_TYPE(DebugOptionCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override { return "DebugOptionCondition(" + m_OptionName + ")"; }

private:
    void OnInitialize(const Ref<ActParams>& defaultParams) override;

    std::string m_OptionName;
    /// Options live as long as the program.
    const DebugOption* m_Option = nullptr;
};
