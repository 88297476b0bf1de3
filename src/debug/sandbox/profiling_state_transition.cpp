/*
 * Loads the scene that the state's context names, then closes the top overlay menu one frame
 * later; without such a context it logs an error and loads nothing.
 */
#include "debug/sandbox/profiling_state_transition.h"

#include "engine/assets/scene_loader.h"
#include "hub/top_overlay_menu.h"
#include "ui/menus/menu_manager.h"

Routine ProfilingStateTransition::OnLoad(Ref<Object> stateChangeData) {
    const auto context = Cast<Context>(stateChangeData);
    if (!context) {
        LogError("Profiling needs a context that names its scene");
        co_return;
    }
    engine::LoadScene(context->SceneName);
    co_await NextFrame{};
    if (MenuManager::Exists()) MenuManager::Instance()->CloseMenu<TopOverlayMenu>();
}
