#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {

class Camera;
class SceneObject;

/// What one finger did. Positions are screen points.
struct PointerEvent {
    int PointerId = 0;
    Vector2 Position{0, 0};
    /// The movement since the last frame.
    Vector2 Delta{0, 0};
    Vector2 PressPosition{0, 0};
    /// The topmost raycast target under the pointer now.
    Ref<SceneObject> Target;
    /// The event camera of the canvas that was pressed.
    Ref<Camera> PressCamera;
    bool IsDragging = false;
};

// A component implements these to hear of pointers while it is enabled. An event goes to the object that was hit or,
// failing that, to the nearest one above it with such a handler.

class IPointerDownHandler : public virtual Object {
public:
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

/// Hears of the end of a press that began on it, wherever the finger is then, and also when a drag takes the press
/// over.
class IPointerUpHandler : public virtual Object {
public:
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// Hears of a press that began and ended on it, and that no other object took over as a drag.
class IPointerClickHandler : public virtual Object {
public:
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// Enter and exit reach the object that is hit and all above it. A finger enters before it presses, and exits after
/// it has lifted.
class IPointerEnterHandler : public virtual Object {
public:
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class IPointerExitHandler : public virtual Object {
public:
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// Hears of a press that moved further than the drag threshold.
class IDragHandler : public virtual Object {
public:
    /// A finger went down on or below it, and may drag later.
    virtual void OnDragPossible(const PointerEvent&) {}
    /// A drag goes to the nearest handler that wants its direction or, failing that, to the nearest that can drag.
    virtual bool CanDrag() const { return true; }
    virtual bool WantsDrag(Vector2 /*direction*/) const { return CanDrag(); }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

/// Hears of the mouse wheel.
class IScrollHandler : public virtual Object {
public:
    virtual void OnScroll(Vector2 notches) = 0;
};

} // namespace engine
