#include "items/display/item_dispenser_display_entry_widget.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "items/display/item_vis_data_widget.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(ItemDispenserDisplayEntryWidget) {
    QUOR_FIELDS(m_VisWidget, m_QuantityText, m_Button);
}

void ItemDispenserDisplayEntryWidget::Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                            PressCallbackType when) {
    SetupWithCustomOnClick(entry, Bind(this, &ItemDispenserDisplayEntryWidget::OpenTooltip), when);
}

void ItemDispenserDisplayEntryWidget::SetupWithNoClick(const Ref<ItemDispenserDisplaySummaryEntry>& entry) {
    SetupWithCustomOnClick(entry, nullptr, PressCallbackType::OnAnimEnd);
}

void ItemDispenserDisplayEntryWidget::SetupWithCustomOnClick(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                                             const OnClickDelegate& onClick, PressCallbackType when) {
    m_Quantity = QuantityText(m_QuantityText, "");
    m_Entry = entry;
    m_OnClick = onClick;
    if (m_VisWidget) m_VisWidget->Setup(entry->VisData);
    m_Quantity.SetQuantity(entry->Quantity.ToString());
    if (m_Button) SetupButton(when);
    OnSetup();
}

void ItemDispenserDisplayEntryWidget::SetupButton(PressCallbackType when) {
    m_Button->SetEnabled(static_cast<bool>(m_OnClick));
    const UberButton::Action pressed = Bind(this, &ItemDispenserDisplayEntryWidget::OnPressed);
    // An earlier set-up may have chosen the other moment.
    m_Button->UnregisterOnActivePressed(pressed, PressCallbackType::OnAnimStart);
    m_Button->UnregisterOnActivePressed(pressed, PressCallbackType::OnAnimEnd);
    m_Button->RegisterOnActivePressed(pressed, when);
}

void ItemDispenserDisplayEntryWidget::OnPressed() {
    // A copy, as the callback may set this widget up again.
    if (const OnClickDelegate onClick = m_OnClick) onClick(this);
}

void ItemDispenserDisplayEntryWidget::OpenTooltip(const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(
        New<TooltipMenuData>(widget->GetTransform(), widget->Entry()->TooltipData, false));
}
