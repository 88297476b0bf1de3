#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

/// Shows the progress of the change of game state, while there is any.
class LoadingBarWidget : public engine::Behaviour {
    QUOR_TYPE(LoadingBarWidget);

public:
    static constexpr float TEXT_UPDATE_PERIOD = 0.1f;

private:
    void Awake() override;
    void Update() override;

    Ref<engine::SceneObject> m_LoadingContainer;
    Ref<engine::Slider> m_LoadingSlider;
    Ref<engine::Text> m_LoadingPercentText;
    float m_TextUpdateTimer = -1;
};
