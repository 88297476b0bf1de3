/*
 * Offers two ways of hiding a menu: one deactivates the whole scene object, the other disables the
 * canvas and the behaviours under it. The second saves each behaviour's flag on closing, so that
 * opening brings back only what was enabled before, and it ignores a repeated open or close.
 */
#include "ui/menus/display_handlers.h"

#include "engine/base/log.h"
#include "engine/ui/canvas.h"
#include "ui/menus/game_menu.h"

GameObjectDisplayHandler::GameObjectDisplayHandler(const GameMenu& menu) : m_SceneObject(menu.GetSceneObject()) {}

void GameObjectDisplayHandler::Close() {
    m_SceneObject->SetActive(false);
}

void GameObjectDisplayHandler::Open() {
    m_SceneObject->SetActive(true);
}

// Also false while a parent is inactive, even after `Open`.
bool GameObjectDisplayHandler::IsOpen() const {
    return m_SceneObject->ActiveInHierarchy();
}

CanvasDisplayHandler::CanvasDisplayHandler(const GameMenu& menu) : m_Canvas(menu.GetCanvas()) {
    if (!m_Canvas) throw engine::ArgumentException("menu: the provided menu has no canvas attached to it");
    m_IsOpen = m_Canvas->Enabled();
}

void CanvasDisplayHandler::Close() {
    // A second close must stop here, or it would save the flags that the first one had already set
    // to false.
    if (!std::exchange(m_IsOpen, false)) return;
    m_Canvas->GetComponentsInChildren(false, m_Behaviours);
    // All flags are saved first, as disabling one behaviour may disable another.
    m_BehaviourStates.clear();
    for (const auto& behaviour : m_Behaviours) m_BehaviourStates.push_back({behaviour, behaviour->Enabled()});
    // A particle system among them stops and drops its particles as it is disabled.
    for (const auto& behaviour : std::vector(m_Behaviours)) behaviour->SetEnabled(false);
    m_Canvas->SetEnabled(false);
    engine::Log::Info(m_Canvas->Name() + " was closed");
}

void CanvasDisplayHandler::Open() {
    if (std::exchange(m_IsOpen, true)) return;
    for (const auto& [behaviour, enabled] : std::exchange(m_BehaviourStates, {})) {
        if (behaviour) behaviour->SetEnabled(enabled);
    }
    m_Canvas->SetEnabled(true);
    engine::Log::Info(m_Canvas->Name() + " was opened");
}
