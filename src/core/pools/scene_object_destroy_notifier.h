#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

/// Tells those who follow a scene object that they do not own of its destruction.
class SceneObjectDestroyNotifier : public engine::Behaviour {
public:
    Event<const Ref<engine::SceneObject>&> Destroyed;

private:
    void OnDestroy() override;
};
