#pragma once

#include "tutorial/engine/tutorial_step.h"

/// A step that ends in the update in which it starts: its conditions, delay and commands are all it does.
class EmptyStep : public TutSuite::TutorialStep {
protected:
    void OnUpdate() override { SetDone(); }
};
