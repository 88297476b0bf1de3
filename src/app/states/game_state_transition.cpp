/*
 * Supplies the steps that the state manager awaits in turn, `Unload`, `Load` and `Finish`, each
 * handing over to an override of the concrete state. The default unload is chosen by the state
 * being left, and scene loading turns a missing scene into an exception. Progress goes to one
 * timed logger, which is started and completed around the steps.
 */
#include "app/states/game_state_transition.h"

#include "content/bundles/abm.h"
#include "content/bundles/abms.h"
#include "content/bundles/content_abm.h"
#include "core/util/color_const.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/scene/scene.h"

Routine GameStateTransition::Unload(Ref<Object> stateChangeData, GameState previousState) {
    return OnUnload(std::move(stateChangeData), previousState);
}

Routine GameStateTransition::Load(Ref<Object> stateChangeData) {
    return OnLoad(std::move(stateChangeData));
}

Routine GameStateTransition::Finish(Ref<Object> stateChangeData) {
    return OnFinish(std::move(stateChangeData));
}

Routine GameStateTransition::OnUnload(Ref<Object>, GameState previousState) {
    // Leaving a state within `InGame` takes the full path: the empty scene replaces the old one
    // and gets a frame before the bundles are cleared. Entering such a state from outside drops
    // only unused assets, and a change between two states outside it skips both.
    if (HasFlag(GameState::InGame, previousState)) {
        Log("Unloading");
        engine::LoadSceneAsync("Empty");
        co_await NextFrame{};
        Log("Loaded empty scene");
        ABMs::Clear();
        co_await NextFrame{};
        Log("Cleared ABMs");
    } else if (HasFlag(GameState::InGame, m_GameState)) {
        Log("Unloading", Concat("Only unload unused assets when coming from state ", previousState));
    } else {
        Log("Unload skipped", Concat("No need to unload when coming from state ", previousState));
        co_return;
    }
    co_await engine::Resources::UnloadUnusedAssets();
    co_await NextFrame{};
    Log("Unloaded unused assets");
}

// The name is taken by value because the coroutine still reads it after it has been suspended.
Routine GameStateTransition::AwaitAsyncSceneLoad(std::string sceneName, bool additive, bool setActive,
                                                 bool persistent) {
    Log("Loading " + sceneName + " scene");
    co_await ContentABM::Instance()->LoadSceneAsyncFromCatalog(sceneName, additive, setActive, persistent);
    // When thrown during `Load`, this reaches the manager's recovery instead of leaving the client
    // in a state without its scene.
    if (!engine::Scene::Find(sceneName)) {
        throw engine::InvalidOperationException(
            Format("Cannot enter the state {0}: the content has no usable scene {1}", m_GameState, sceneName));
    }
    Log("Loading " + sceneName + " complete");
}

void GameStateTransition::LogTransitionStarted() {
    m_Logger.OnStart("GameState", TypeName(), ColorConst::SeaFoam, "Start");
}

void GameStateTransition::LogTransitionCompleted() {
    m_Logger.OnComplete();
}

void GameStateTransition::Log(std::string_view step) {
    m_Logger.Log(step);
}

void GameStateTransition::Log(std::string_view step, std::string_view message) {
    m_Logger.Log(step, message);
}

void GameStateTransition::LogError(std::string_view step) {
    m_Logger.LogError(step);
}
