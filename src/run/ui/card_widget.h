#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

/// Whether a card of the lists of what the hero carries takes a press: once, or any number of times while a menu
/// that lists them is open. Marks it pressed.
bool TakeCardPress(bool& clicked);

/// What the cards of the lists of what the hero carries share: a picture, a name and a description, and two buttons
/// that both press the card, once unless a menu that lists them is open.
class CardWidget : public engine::Behaviour {
    QUOR_TYPE(CardWidget);

public:
    void OnSelectButtonPressed();
    Ref<engine::Transform> TooltipTransform() const;

protected:
    /// Takes the next press again, as a card that was just set up does.
    void Rearm() { m_Clicked = false; }
    /// Shows a card's picture, name and description.
    void SetFace(const std::string& spriteName, const std::string& name, const std::string& description);
    /// What a taken press does.
    virtual void OnPressed() = 0;

private:
    void Awake() override;

    Ref<engine::Button> m_SelectButton;
    Ref<engine::Button> m_DescriptionButton;
    Ref<engine::Image> m_Sprite;
    Ref<engine::Text> m_DisplayName;
    Ref<engine::Text> m_Description;
    bool m_Clicked = false;
};
