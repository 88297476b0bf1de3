#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace TutSuite {

class StageBase;
class TutorialStep;

/// An effect that a step applies and later takes back. Each step copy has its own, so a command may keep what its
/// clean-up needs.
class Command : public virtual Object {
public:
    /// The step is empty for a stage's own use.
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step);

    virtual void Execute() = 0;
    virtual void CleanUp() = 0;

protected:
    const Ref<StageBase>& Stage() const { return m_Stage; }
    const Ref<TutorialStep>& Step() const { return m_Step; }

private:
    Ref<StageBase> m_Stage;
    Ref<TutorialStep> m_Step;
};

/// Commands run in their order, for execute and clean-up alike.
struct Commands {
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step);
    void Execute();
    void CleanUp();

    std::vector<Ref<Command>> m_Commands;
};

} // namespace TutSuite
