#pragma once

#include "engine/ui/rect_transform.h"

// Gestures go through the real input and pointer events and step frames, so whatever covers an object gets them
// instead.
namespace test {

/// An active overlay canvas on which a unit is a pixel of the 1080 x 1920 screen.
Ref<engine::RectTransform> CreateCanvas(std::string name = "Canvas");

/// Each steps one frame.
void PressAt(Vector2 screenPoint, int finger = 0);
void MoveTo(Vector2 screenPoint, int finger = 0);
void ReleaseAt(Vector2 screenPoint, int finger = 0);
/// Presses in one frame and lifts in the next. A press animation may need more frames before its callback runs.
void TapAt(Vector2 screenPoint);
/// Presses, moves evenly over some frames, and lifts while still moving.
void DragFrom(Vector2 screenPoint, Vector2 pixels, int frames = 10);

/// The middle of a UI object on the screen, after any waiting layout.
Vector2 ScreenPointOf(const Ref<engine::SceneObject>& object);
inline Vector2 ScreenPointOf(const Ref<engine::Component>& component) {
    return ScreenPointOf(component->GetSceneObject());
}

/// The target is a scene object or any component of one.
template <class T>
void Tap(const Ref<T>& target) {
    TapAt(ScreenPointOf(target));
}
template <class T>
void Drag(const Ref<T>& target, Vector2 pixels, int frames = 10) {
    DragFrom(ScreenPointOf(target), pixels, frames);
}

/// The first active object of that name below `root`, if any.
Ref<engine::SceneObject> FindShown(const Ref<engine::Component>& root, std::string_view name);

/// True when a tap on the object's middle would hit it or something below it in the hierarchy.
bool CanTap(const Ref<engine::SceneObject>& object);

} // namespace test
