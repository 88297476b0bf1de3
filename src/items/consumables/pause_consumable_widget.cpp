#include "items/consumables/pause_consumable_widget.h"

#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/consumables/consumable_data.h"
#include "run/ui/upgrade_widget.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(PauseConsumableWidget) {
    QUOR_FIELDS(m_SelectButton, m_DescriptionButton, m_Sprite, m_DisplayName, m_Description, m_TimerContainer);
}

void PauseConsumableWidget::Awake() {
    if (m_SelectButton) m_SelectButton->Clicked += Bind(this, &PauseConsumableWidget::OnSelectButtonPressed);
    if (m_DescriptionButton) m_DescriptionButton->Clicked += Bind(this, &PauseConsumableWidget::OnSelectButtonPressed);
}

Ref<engine::Transform> PauseConsumableWidget::TooltipTransform() const {
    return m_SelectButton ? m_SelectButton->GetTransform() : GetTransform();
}

void PauseConsumableWidget::Setup(const Ref<ConsumableActiveData>& consumable, const OnClickDelegate& callback) {
    m_Clicked = false;
    m_Data = consumable;
    m_OnClickCallback = callback;
    const Ref<ConsumableData> row = consumable->Consumable();
    SpriteUtil::SetImageSprite(m_Sprite, row->PrimaryImageRaw());
    if (m_DisplayName) m_DisplayName->SetText(row->LocalizedName());
    if (m_Description) m_Description->SetText(row->LocalizedDescription());
    if (m_TimerContainer) m_TimerContainer->SetActive(row->Duration() > 1);
}

void PauseConsumableWidget::OnSelectButtonPressed() {
    if (!TakeCardPress(m_Clicked)) return;
    if (m_OnClickCallback) return m_OnClickCallback(m_Data, this);
    if (m_Data) m_Data->Consumable()->OpenTooltip(TooltipTransform());
}
