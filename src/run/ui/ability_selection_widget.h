#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class AbilityData;
class RizevController;
class UberButton;

/// Asked of the popup before a card is taken; it answers whether one more may be.
struct SelectionChangingArg {
    bool CanSelect = false;
};

/// One card of the wave ability pick, taken and released by taps.
class AbilitySelectionWidget : public engine::Behaviour {
    QUOR_TYPE(AbilitySelectionWidget);

public:
    void Initialize(const Ref<AbilityData>& ability);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_IsSelected; }
    const Ref<AbilityData>& Ability() const { return m_AbilityData; }
    /// A tap: takes or releases the card, unless the popup has all it needs.
    void OnWidgetClicked();
    void ShowInfo();

    Event<SelectionChangingArg&> SelectionChanging;
    Event<bool> SelectionChanged;

private:
    Ref<engine::Button> m_SelectButton;
    Ref<engine::Image> m_Icon;
    Ref<engine::Image> m_SelectedFrame;
    Ref<engine::Image> m_SelectedOverlay;
    Ref<engine::Image> m_CheckMark;
    Ref<engine::Text> m_AbilityNameText;
    Ref<UberButton> m_InfoButton;
    Ref<RizevController> m_WidgetController = New<RizevController>();
    Ref<AbilityData> m_AbilityData;
    bool m_IsSelected = false;
};
