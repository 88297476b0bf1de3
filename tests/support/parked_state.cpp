#include "support/parked_state.h"

#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/time/time_scale_manager.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace test {

void EnterParkedState(GameState state) {
    // A change of state ends the time events, which needs the manager of the time scale; a second one goes at once.
    engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
    const Ref<GameStateManager> manager = GameStateManager::Create();
    const auto transition = New<ParkedTransition>(state);
    manager->SetTransition(transition);
    GameStateManager::RequestState(state);
    EXPECT_TRUE(EngineTest::StepUntil([&] { return transition->Entered; }));
}

} // namespace test
