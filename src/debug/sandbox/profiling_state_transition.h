#pragma once

#include <string>

#include "app/states/game_state_transition.h"

/// Replaces every scene by a named test scene, which stays until another state is asked for.
class ProfilingStateTransition : public GameStateTransition {
public:
    /// What the state is asked for with.
    class Context : public virtual Object {
    public:
        explicit Context(std::string sceneName) : SceneName(std::move(sceneName)) {}

        std::string SceneName;
    };

    ProfilingStateTransition() : GameStateTransition(GameState::Profiling) {}

protected:
    Routine OnLoad(Ref<Object> stateChangeData) override;
    Routine OnFinish(Ref<Object>) override { co_return; }
};
