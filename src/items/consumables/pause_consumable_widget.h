#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

class ConsumableActiveData;

/// The card of a consumable that is switched on for this run, in the lists of what the hero carries. A duration of
/// more than one run shows its timer.
class PauseConsumableWidget : public engine::Behaviour {
    QUOR_TYPE(PauseConsumableWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<ConsumableActiveData>&, const Ref<PauseConsumableWidget>&)>;

    void Setup(const Ref<ConsumableActiveData>& consumable, const OnClickDelegate& callback);
    void OnSelectButtonPressed();
    const Ref<ConsumableActiveData>& Data() const { return m_Data; }
    Ref<engine::Transform> TooltipTransform() const;

private:
    void Awake() override;

    Ref<engine::Button> m_SelectButton;
    Ref<engine::Button> m_DescriptionButton;
    Ref<engine::Image> m_Sprite;
    Ref<engine::Text> m_DisplayName;
    Ref<engine::Text> m_Description;
    Ref<engine::SceneObject> m_TimerContainer;
    OnClickDelegate m_OnClickCallback;
    Ref<ConsumableActiveData> m_Data;
    bool m_Clicked = false;
};
