#pragma once

#include <vector>

#include "tutorial/engine/stage_bound.h"

namespace TutSuite {

class StageBase;
class TutorialStep;

/// A test that decides when a step may start or a stage may be chosen.
class Condition : public StageBound {
public:
    virtual bool Evaluate() = 0;
};

/// In a list: the groups before and after it are alternatives. Never evaluated.
class OrCondition : public Condition {
public:
    bool Evaluate() override { return true; }
};

/// In a list: the next entry counts inverted. Never evaluated.
class NotCondition : public Condition {
public:
    bool Evaluate() override { return true; }
};

/// An "or" of "and" groups. It stops at the first group that holds, and a group at its first entry that fails.
struct Conditions {
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step);
    bool Evaluate() const;

    std::vector<Ref<Condition>> m_Conditions;
};

} // namespace TutSuite
