/*
 * Fills a card from an active consumable's table row and answers a press with the caller's
 * callback or, without one, with the consumable's tooltip.
 */
#include "items/consumables/pause_consumable_widget.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/consumables/consumable_data.h"

QUOR_REGISTER(PauseConsumableWidget) {
    QUOR_FIELDS(m_TimerContainer);
}

void PauseConsumableWidget::Setup(const Ref<ConsumableActiveData>& consumable, const OnClickDelegate& callback) {
    Rearm();
    m_Data = consumable;
    m_OnClickCallback = callback;
    const Ref<ConsumableData> row = consumable->Consumable();
    SetFace(row->PrimaryImageRaw(), row->LocalizedName(), row->LocalizedDescription());
    // A duration of 1 hides the timer, 2 shows it.
    if (m_TimerContainer) m_TimerContainer->SetActive(row->Duration() > 1);
}

void PauseConsumableWidget::OnPressed() {
    // The callback replaces the tooltip instead of adding to it.
    if (m_OnClickCallback) return m_OnClickCallback(m_Data, this);
    if (m_Data) m_Data->Consumable()->OpenTooltip(TooltipTransform());
}
