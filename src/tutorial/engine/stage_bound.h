#pragma once

#include "engine/base/ref.h"

namespace TutSuite {

class StageBase;
class TutorialStep;

/// A part of a step or a stage that knows whose it is: the stage copy, and the step copy unless it serves the stage.
class StageBound : public virtual Object {
public:
    void Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step) {
        m_Stage = stage;
        m_Step = step;
    }

protected:
    const Ref<StageBase>& Stage() const { return m_Stage; }
    const Ref<TutorialStep>& Step() const { return m_Step; }

private:
    Ref<StageBase> m_Stage;
    Ref<TutorialStep> m_Step;
};

} // namespace TutSuite
