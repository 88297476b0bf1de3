#pragma once

#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

class AbilityData;
class UIGraphicFilterController;

/// Whether a card of the lists of what the hero carries takes a press: once, or any number of times while a menu
/// that lists them is open. Marks it pressed.
bool TakeCardPress(bool& clicked);

/// One ability card: of the level-up offer, and of the lists of what the hero carries.
class UpgradeWidget : public engine::Behaviour {
    QUOR_TYPE(UpgradeWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<AbilityData>&, const Ref<UpgradeWidget>&)>;

    void Initialize(const Ref<AbilityData>& ability, const OnClickDelegate& callback);
    void OnSelectButtonPressed();
    const Ref<AbilityData>& Data() const { return m_Data; }
    Ref<engine::Transform> TooltipTransform() const;

private:
    void Awake() override;

    Ref<engine::Button> m_SelectButton;
    Ref<engine::Button> m_DescriptionButton;
    Ref<engine::Image> m_Sprite;
    Ref<engine::Text> m_DisplayName;
    Ref<engine::Text> m_Description;
    Ref<engine::Text> m_Count;
    std::vector<Ref<UIGraphicFilterController>> m_Graphics;
    OnClickDelegate m_OnClickCallback;
    Ref<AbilityData> m_Data;
    bool m_Clicked = false;
};
