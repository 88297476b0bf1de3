/*
 * Plays touches and finds UI nodes for tests. Each press, move or release injects one touch event
 * and then steps the engine, so events reach it in separate frames; taps and drags are built from
 * these.
 */
#include "support/ui.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics/graphic.h"
#include "support/engine_test.h"

using namespace engine;

namespace test {

Ref<RectTransform> CreateCanvas(std::string name) {
    return SceneObject::Create(std::move(name), TypeOf<RectTransform>())->AddComponent<Canvas>()->GetRectTransform();
}

void PressAt(Vector2 screenPoint, int finger) {
    Input::InjectTouchDown(screenPoint, finger);
    EngineTest::Step();
}

void MoveTo(Vector2 screenPoint, int finger) {
    Input::InjectTouchMove(screenPoint, finger);
    EngineTest::Step();
}

void ReleaseAt(Vector2 screenPoint, int finger) {
    Input::InjectTouchUp(screenPoint, finger);
    EngineTest::Step();
}

void TapAt(Vector2 screenPoint) {
    PressAt(screenPoint);
    ReleaseAt(screenPoint);
}

void DragFrom(Vector2 screenPoint, Vector2 pixels, int frames) {
    PressAt(screenPoint);
    for (int frame = 1; frame <= frames; ++frame) {
        // With 100 pixels over 4 frames the finger moves to 25, 50, 75 and 100, so it is already
        // at the end point when released. With no frames the loop is skipped, and only the press
        // and release remain.
        MoveTo(screenPoint + pixels * static_cast<float>(frame) / static_cast<float>(frames));
    }
    ReleaseAt(screenPoint + pixels);
}

Vector2 ScreenPointOf(const Ref<SceneObject>& object) {
    // Updates the canvases first, so that the centre reflects changes made since the last frame.
    Canvas::UpdateAll();
    return Cast<RectTransform>(object->GetTransform())->ScreenCenter();
}

bool CanTap(const Ref<SceneObject>& object) {
    const Ref<Graphic> hit = EventSystem::Raycast(ScreenPointOf(object));
    // A hit on a graphic nested in the object counts, such as a button's label; one from elsewhere
    // that covers the point makes this false.
    return hit && hit->GetTransform()->IsChildOf(object->GetTransform());
}

Ref<engine::SceneObject> FindShown(const Ref<engine::Component>& root, std::string_view name) {
    for (const auto& node : root->GetComponentsInChildren<engine::Transform>()) {
        // A hidden node of the same name is passed over, and the search goes on to a shown one.
        if (node->Name() == name && node->GetSceneObject()->ActiveInHierarchy()) return node->GetSceneObject();
    }
    return nullptr;
}

} // namespace test
