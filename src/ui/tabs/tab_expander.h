#pragma once

#include "engine/scene/behaviour.h"

/// Folds a section in and out by switching two sets of objects. It starts closed.
class TabExpander : public engine::Behaviour {
    QUOR_TYPE(TabExpander);

public:
    void ChangeState(bool open);
    void ChangeStates() { ChangeState(!m_IsOpen); }

private:
    void Awake() override { ChangeState(false); }

    std::vector<Ref<engine::SceneObject>> m_ActiveWhenOpen;
    std::vector<Ref<engine::SceneObject>> m_ActiveWhenClose;
    bool m_IsOpen = false;
};
