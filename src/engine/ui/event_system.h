#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Graphic;

/// Turns touches into pointer events, before each frame's updates. That happens with or without an instance; one only
/// holds the settings.
class EventSystem : public Behaviour {
    QUOR_TYPE(EventSystem);

public:
    static constexpr int DefaultDragThreshold = 10;

    /// The first that was enabled and still is, if any.
    static Ref<EventSystem> Current();
    /// That of the current one, or else the default.
    static int CurrentDragThreshold();

    /// The raycast target that is drawn last at a screen point, if any.
    static Ref<Graphic> Raycast(Vector2 screenPoint);

    /// How many pixels a finger moves before it drags.
    int DragThreshold = DefaultDragThreshold;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
