/*
 * Passes the presses of a card's two buttons through one gate, TakeCardPress, before the derived
 * card's OnPressed runs. A taken press sets m_Clicked, which holds back later ones until Rearm
 * clears it.
 */
#include "run/ui/card_widget.h"

#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/pause_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CardWidget) {
    type.Abstract();
    QUOR_FIELDS(m_SelectButton, m_DescriptionButton, m_Sprite, m_DisplayName, m_Description);
}

bool TakeCardPress(bool& clicked) {
    const auto menus = MenuManager::Instance();
    const bool listOpen = menus->IsMenuOpen<PauseMenu>() || menus->IsMenuTypeOpen<BattleCompleteMenu>();
    // With neither menu open, the first press finds clicked false and passes, and a second returns
    // false here. With one open, each press passes, yet clicked is still set and blocks the next
    // press once the menu has closed.
    if (clicked && !listOpen) return false;
    clicked = true;
    return true;
}

void CardWidget::Awake() {
    if (m_SelectButton) m_SelectButton->Clicked += Bind(this, &CardWidget::OnSelectButtonPressed);
    if (m_DescriptionButton) m_DescriptionButton->Clicked += Bind(this, &CardWidget::OnSelectButtonPressed);
}

Ref<engine::Transform> CardWidget::TooltipTransform() const {
    return m_SelectButton ? m_SelectButton->GetTransform() : GetTransform();
}

void CardWidget::SetFace(const std::string& spriteName, const std::string& name, const std::string& description) {
    SpriteUtil::SetImageSprite(m_Sprite, spriteName);
    if (m_DisplayName) m_DisplayName->SetText(name);
    if (m_Description) m_Description->SetText(description);
}

void CardWidget::OnSelectButtonPressed() {
    if (TakeCardPress(m_Clicked)) OnPressed();
}
