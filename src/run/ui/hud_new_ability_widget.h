#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

class AbilityData;

/// A banner that names an ability just taken, for a few seconds of battle time, then hides itself.
class HudNewAbilityWidget : public engine::Behaviour {
    QUOR_TYPE(HudNewAbilityWidget);

public:
    /// Hides the banner.
    void Initialize();
    /// Shows the ability's name and description for `m_ActiveDuration` seconds.
    void Setup(const Ref<AbilityData>& ability);
    bool IsShowing() const;

private:
    void Update() override;

    Ref<engine::SceneObject> m_Container;
    float m_ActiveDuration = 3;
    Ref<engine::Text> m_AbilityNameText;
    Ref<engine::Text> m_AbilityDescriptionText;
    float m_Timer = 0;
};
