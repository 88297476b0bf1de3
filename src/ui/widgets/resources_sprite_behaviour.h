#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
}

/// Gives the image beside it a sprite of the built-in resources, and holds that sprite only while it is enabled.
class ResourcesSpriteBehaviour : public engine::Behaviour {
    QUOR_TYPE(ResourcesSpriteBehaviour);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string m_ResourcePath;
    Ref<engine::Image> m_Image;
};
