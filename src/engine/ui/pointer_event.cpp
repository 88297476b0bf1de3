/*
 * Turns the frame's touches and wheel movement into calls on the handlers of scene objects. Each
 * finger has a state of its own that lasts from landing to lifting: what it hovers over, what it
 * pressed, what may be clicked and what is dragged. A frame's touch is first raycast and hovered,
 * then pressed or moved, and at last released, so the later steps can rely on the hover chain and
 * the target. Receivers are searched upwards from the object that was hit, and a drag can take the
 * press away from them.
 */
#include "engine/ui/pointer_event.h"

#include <map>

#include "engine/base/containers.h"
#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics/graphic.h"

namespace engine {

namespace {

Ref<SceneObject> ParentOf(const SceneObject& object) {
    const Ref<Transform>& parent = object.GetTransform()->Parent();
    return parent ? parent->GetSceneObject() : nullptr;
}

template <class Handler>
Ref<Handler> AsEnabled(const Ref<Component>& component) {
    // The handler interfaces know nothing of being enabled, so the component is tested as a
    // Behaviour before it is cast to the interface.
    const Ref<Behaviour> behaviour = Cast<Behaviour>(component);
    return behaviour && behaviour->IsActiveAndEnabled() ? Cast<Handler>(behaviour) : nullptr;
}

/// The object itself, or the nearest above it, that has an enabled handler which passes the test.
template <class Handler, class Test>
Ref<SceneObject> FindReceiver(Ref<SceneObject> object, Test passes) {
    for (; object; object = ParentOf(*object)) {
        for (const Ref<Component>& component : object->Components()) {
            const Ref<Handler> handler = AsEnabled<Handler>(component);
            if (handler && passes(*handler)) return object;
        }
    }
    return nullptr;
}

template <class Handler>
Ref<SceneObject> FindReceiver(const Ref<SceneObject>& object) {
    return FindReceiver<Handler>(object, [](const Handler&) { return true; });
}

template <class Handler, class Parameter, class Argument>
void Send(const Ref<SceneObject>& object, void (Handler::*callback)(Parameter), const Argument& argument) {
    // The count is read again each round, because a callback may add or remove components. A null
    // object receives nothing, which lets callers pass a receiver that was not found.
    for (size_t i = 0; object && i < object->Components().size(); ++i) {
        const Ref<Handler> handler = AsEnabled<Handler>(object->Components()[i]);
        try {
            if (handler) ((*handler).*callback)(argument);
        } catch (const std::exception& exception) {
            // An exception from one handler is logged here, so the remaining handlers and the
            // pointer's own bookkeeping still get their turn.
            Log::Exception(exception);
        }
    }
}

/// One finger, from the frame it lands to the frame it lifts.
class Pointer {
public:
    void Follow(const Touch& touch) {
        const Ref<Graphic> hit = EventSystem::Raycast(touch.Position);
        m_Event.PointerId = touch.FingerId;
        // Must come before the new position is stored, as it needs the last one. A finger that has
        // just landed has no last position and so no movement.
        m_Event.Delta = touch.Phase == TouchPhase::Began ? Vector2(0) : touch.Position - m_Event.Position;
        m_Event.Position = touch.Position;
        m_Event.Target = hit ? hit->GetSceneObject() : nullptr;
        Hover(m_Event.Target);

        if (touch.Phase == TouchPhase::Began) {
            m_Event.PressCamera = hit && hit->GetCanvas() ? hit->GetCanvas()->EventCamera() : nullptr;
            Press();
        } else if (m_Event.Delta != Vector2(0)) {
            Move();
        }
        // A touch that is up without having ended normally still gets its closing events, but no
        // click.
        if (!touch.IsDown()) Release(touch.Phase == TouchPhase::Ended);
    }

private:
    void Hover(const Ref<SceneObject>& target) {
        std::vector<Ref<SceneObject>> chain;
        for (Ref<SceneObject> object = target; object; object = ParentOf(*object)) chain.push_back(object);
        // The new chain is stored before anything is sent. Objects in both chains hear nothing: a
        // move from one button to its neighbour in a panel sends an exit and an enter to the
        // buttons and none to the panel.
        const std::vector<Ref<SceneObject>> before = std::exchange(m_Hovered, chain);
        for (const Ref<SceneObject>& object : before) {
            if (!ContainsItem(chain, object)) Send(object, &IPointerExitHandler::OnPointerExit, m_Event);
        }
        for (const Ref<SceneObject>& object : chain) {
            if (!ContainsItem(before, object)) Send(object, &IPointerEnterHandler::OnPointerEnter, m_Event);
        }
    }

    void Press() {
        m_Event.PressPosition = m_Event.Position;
        // Kept for the whole press, since a drag looks for its receiver from here even when the
        // finger has moved off the object.
        m_Hit = m_Event.Target;
        m_Clickable = FindReceiver<IPointerClickHandler>(m_Hit);
        const Ref<SceneObject> downReceiver = FindReceiver<IPointerDownHandler>(m_Hit);
        // Without any down handler, the nearest up handler still hears of the release.
        m_Pressed = downReceiver ? downReceiver : FindReceiver<IPointerUpHandler>(m_Hit);
        Send(downReceiver, &IPointerDownHandler::OnPointerDown, m_Event);
        for (const Ref<SceneObject>& object : m_Hovered) Send(object, &IDragHandler::OnDragPossible, m_Event);
    }

    void Move() {
        if (!m_Event.IsDragging) TryBeginDrag();
        // A drag that has just begun gets its first OnDrag in the same frame, after OnBeginDrag.
        // Until there is one, this reaches nobody.
        Send(m_Dragged, &IDragHandler::OnDrag, m_Event);
    }

    void TryBeginDrag() {
        const Vector2 travel = m_Event.Position - m_Event.PressPosition;
        // Measures the straight distance from the press, not the path: (6, 8) counts as 10.
        if (Magnitude(travel) < static_cast<float>(EventSystem::CurrentDragThreshold())) return;
        // The direction goes first, so an outer list that wants vertical drags can win over an
        // inner one that wants only horizontal ones.
        m_Dragged = FindReceiver<IDragHandler>(m_Hit, [travel](auto& handler) { return handler.WantsDrag(travel); });
        if (!m_Dragged) m_Dragged = FindReceiver<IDragHandler>(m_Hit, [](auto& handler) { return handler.CanDrag(); });
        // Nothing is marked as dragging, so the next movement tries again.
        if (!m_Dragged) return;

        m_Event.IsDragging = true;
        // An object that takes both clicks and drags keeps its click.
        if (m_Clickable != m_Dragged) m_Clickable = nullptr;
        // The exchange empties the field, so Release can't send a second OnPointerUp.
        if (m_Pressed != m_Dragged) Send(std::exchange(m_Pressed, nullptr), &IPointerUpHandler::OnPointerUp, m_Event);
        Send(m_Dragged, &IDragHandler::OnBeginDrag, m_Event);
    }

    void Release(bool mayClick) {
        Send(m_Pressed, &IPointerUpHandler::OnPointerUp, m_Event);
        // Compares receivers and not the objects hit, so a press on a button's label and a release
        // on its icon still click the button.
        if (mayClick && m_Clickable == FindReceiver<IPointerClickHandler>(m_Event.Target)) {
            Send(m_Clickable, &IPointerClickHandler::OnPointerClick, m_Event);
        }
        Send(m_Dragged, &IDragHandler::OnEndDrag, m_Event);
        Hover(nullptr);
    }

    PointerEvent m_Event;
    std::vector<Ref<SceneObject>> m_Hovered;
    Ref<SceneObject> m_Hit;
    Ref<SceneObject> m_Pressed;
    Ref<SceneObject> m_Clickable;
    Ref<SceneObject> m_Dragged;
};

void SendWheel() {
    if (Input::ScrollDelta() == Vector2(0)) return;
    // The wheel follows the pointer position and needs no finger that is down.
    if (const Ref<Graphic> hit = EventSystem::Raycast(Input::PointerPosition())) {
        Send(FindReceiver<IScrollHandler>(hit->GetSceneObject()), &IScrollHandler::OnScroll, Input::ScrollDelta());
    }
}

void SendPointerEvents() {
    static std::map<int, Pointer> pointers;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        pointers[touch.FingerId].Follow(touch);
        // Forgets the finger's state, so that a later touch with the same id starts afresh.
        if (!touch.IsDown()) pointers.erase(touch.FingerId);
    }
    SendWheel();
}

} // namespace

QUOR_FRAME_HOOK(Pointer, SendPointerEvents);

} // namespace engine
