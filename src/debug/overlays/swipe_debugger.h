#pragma once

#include <vector>

#include "debug/playtesting/swipe_debug_data.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace engine

/// One marker of a recorded touch point, coloured by the slot that it was recorded in.
class SwipeDebugPoint : public engine::Behaviour {
    QUOR_TYPE(SwipeDebugPoint);

public:
    /// The canvas point under the screen point, as the canvas's world camera sees it.
    static Vector3 ScreenToCanvas(Vector3 screenPoint, const engine::Canvas& canvas);
    void Initialize(const SwipeDebugData::Point& point);

private:
    void Awake() override;

    Ref<engine::Image> m_MarkerImage;
    Ref<engine::Text> m_DataText;
    Ref<engine::RectTransform> m_Transform;
    Ref<engine::Canvas> m_Canvas;
};

/// Shows the last recorded gestures: a summary of each slot, and a marker on every point. Markers are made once and
/// then reused.
class SwipeDebugger : public engine::Behaviour {
    QUOR_TYPE(SwipeDebugger);

private:
    void Awake() override;
    void Update() override;
    void ShowMarker(size_t index, const SwipeDebugData::Point& point);

    Ref<SwipeDebugPoint> m_SourcePoint;
    Ref<engine::Text> m_Text;
    std::vector<Ref<SwipeDebugPoint>> m_Points;
};
