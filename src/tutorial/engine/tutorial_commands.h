#pragma once

#include <vector>

#include "tutorial/engine/stage_bound.h"

namespace TutSuite {

class StageBase;
class TutorialStep;

/// An effect that a step applies and later takes back. Each step copy has its own, so a command may keep what its
/// clean-up needs.
class Command : public StageBound {
public:
    virtual void Execute() = 0;
    virtual void CleanUp() = 0;
};

/// Commands run in their order, for execute and clean-up alike.
struct Commands {
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step);
    void Execute();
    void CleanUp();

    std::vector<Ref<Command>> m_Commands;
};

} // namespace TutSuite
