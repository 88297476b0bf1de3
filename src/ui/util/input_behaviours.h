#pragma once

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

namespace Core::UI {

/// While enabled, keeps touches on its rectangle from the world. World input asks `IgnoreInput` before it acts.
class InterceptInputBehaviour : public engine::Behaviour {
public:
    static bool IgnoreInput() { return s_IgnoreAll || s_Tutorial; }
    static bool IgnoreInput(Vector2 screenPosition);
    static void SetIgnoreAll(bool ignore) { s_IgnoreAll = ignore; }
    static void Tutorial(bool inTutorial) { s_Tutorial = inTutorial; }
    static bool IsTutorial() { return s_Tutorial; }

private:
    void OnEnable() override;
    void OnDisable() override;

    static inline constinit bool s_IgnoreAll = false;
    static inline constinit bool s_Tutorial = false;
    static inline constinit std::vector<Ref<engine::RectTransform>> s_InputBlockers;
};

} // namespace Core::UI

/// Beside an event system: raises its drag threshold on a dense screen, so that a tap is not taken for a drag.
class EventSystemDragThreshold : public engine::Behaviour {
    void Awake() override;
};

/// Has a canvas draw with the main camera, or with a camera of its own while there is none.
class UICameraFixupHack : public engine::Behaviour {
    QUOR_TYPE(UICameraFixupHack);

    void Update() override;

    Ref<engine::Canvas> m_Canvas;
    Ref<engine::Camera> m_Camera;
};
