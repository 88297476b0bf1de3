/*
 * Drives one card of an ability pick. Initialize binds it to an ability, wires its two buttons and
 * leaves it unselected. A tap then raises SelectionChanging, whose subscriber fills in whether
 * another card may be taken, and either flips the selection and raises SelectionChanged or opens a
 * tooltip instead. SetSelected changes the state and its marker images without raising an event,
 * so an owner can set it silently.
 */
#include "run/ui/ability_selection_widget.h"

#include "combat/abilities/ability_data.h"
#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "ui/animation/rizev_controller.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(AbilitySelectionWidget) {
    QUOR_FIELDS(m_SelectButton, m_Icon, m_SelectedFrame, m_SelectedOverlay, m_CheckMark, m_AbilityNameText,
                m_InfoButton, m_WidgetController);
}

void AbilitySelectionWidget::Initialize(const Ref<AbilityData>& ability) {
    m_AbilityData = ability;
    SpriteUtil::SetImageSprite(m_Icon, ability->SpriteName());
    if (m_AbilityNameText) m_AbilityNameText->SetText(ability->LocalizedName());
    if (m_SelectButton) {
        // Cleared first, so that running Initialize again on the same card leaves one handler and
        // a tap does not toggle twice.
        m_SelectButton->Clicked.Clear();
        m_SelectButton->Clicked += Bind(this, &AbilitySelectionWidget::OnWidgetClicked);
    }
    if (m_InfoButton) {
        m_InfoButton->UnregisterOnActivePressed(Bind(this, &AbilitySelectionWidget::ShowInfo));
        m_InfoButton->RegisterOnActivePressed(Bind(this, &AbilitySelectionWidget::ShowInfo));
    }
    m_WidgetController->Initialize(GetSceneObject());
    m_WidgetController->Play();
    SetSelected(false);
}

void AbilitySelectionWidget::SetSelected(bool selected) {
    m_IsSelected = selected;
    for (const auto& image : {m_SelectedFrame, m_SelectedOverlay, m_CheckMark})
        if (image) image->GetSceneObject()->SetActive(selected);
}

void AbilitySelectionWidget::OnWidgetClicked() {
    SelectionChangingArg arg;
    SelectionChanging(arg);
    // Only taking a card can be refused; a release passes whatever the answer. CanSelect starts
    // false, so without a subscriber to grant it a tap cannot take the card.
    if (!m_IsSelected && !arg.CanSelect) {
        const auto target = m_Icon ? m_Icon->GetTransform() : GetTransform();
        TooltipData::TryOpenMenu(TooltipData::CreateSimple("", "ToolTip_Desc_2ManyAbilities"), target, false);
        return;
    }
    SetSelected(!m_IsSelected);
    SelectionChanged(m_IsSelected);
}

void AbilitySelectionWidget::ShowInfo() {
    if (!m_AbilityData || !m_InfoButton) return;
    TextArguments arguments;
    if (const auto stats = m_AbilityData->GetDescriptionArgs()) arguments.assign(stats->begin(), stats->end());
    TooltipOverlayMenu::TryOpen(
        New<TooltipMenuData>(m_InfoButton->GetTransform(), m_AbilityData, false, std::move(arguments)));
}
