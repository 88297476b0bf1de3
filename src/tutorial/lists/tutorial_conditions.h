#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace TutSuite {

class StageBase;
class TutorialStep;

/// A test that decides when a step may start or a stage may be chosen.
class Condition : public virtual Object {
public:
    /// The step is empty for a stage's start conditions.
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step);

    virtual bool Evaluate() = 0;

protected:
    const Ref<StageBase>& Stage() const { return m_Stage; }
    const Ref<TutorialStep>& Step() const { return m_Step; }

private:
    Ref<StageBase> m_Stage;
    Ref<TutorialStep> m_Step;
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
