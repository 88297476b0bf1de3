#pragma once

#include <array>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/behaviour.h"

class ObjectIndicationInfo;
class OffScreenIndicatorWidget;

namespace engine {
class Camera;
} // namespace engine

/// A test scene of the off-screen indicators: every target is tracked at the start, and the number keys 0 to 4 take
/// the target of that index off the widget or back on.
class OffscreenIndicatorSceneTest : public engine::Behaviour {
    QUOR_TYPE(OffscreenIndicatorSceneTest);

public:
    /// Tracks every target, and nothing else, with the scene's indication.
    void ResetTracking();

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DrawGUI();

    Ref<OffScreenIndicatorWidget> Widget;
    Ref<engine::Camera> Camera;
    Ref<ObjectIndicationInfo> info;
    std::vector<Ref<engine::SceneObject>> targets;
    const std::array<engine::Key, 5> m_Codes{engine::Key::Digit0, engine::Key::Digit1, engine::Key::Digit2,
                                             engine::Key::Digit3, engine::Key::Digit4};
};
