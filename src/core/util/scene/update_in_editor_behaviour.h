#pragma once

#include "engine/scene/behaviour.h"

/// A behaviour with separate hooks for the game and for an authoring tool. The game calls only the runtime ones.
class UpdateInEditorBehaviour : public engine::Behaviour {
public:
    virtual void AwakeEditor() {}
    virtual void OnEnableEditor() {}
    virtual void OnDisableEditor() {}
    virtual void UpdateEditor() {}

protected:
    virtual void AwakeRuntime() {}
    virtual void OnEnableRuntime() {}
    virtual void OnDisableRuntime() {}
    virtual void UpdateRuntime() {}

private:
    void Awake() final { AwakeRuntime(); }
    void OnEnable() final { OnEnableRuntime(); }
    void OnDisable() final { OnDisableRuntime(); }
    void Update() final { UpdateRuntime(); }
};
