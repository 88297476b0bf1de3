/*
 * Binds one display entry to the visuals, quantity text and button of a widget. The public set-ups
 * all end in SetupWithCustomOnClick, which stores the entry and callback first, then fills the
 * parts that exist, and calls OnSetup last so that a subclass can read the finished state. The
 * gear variant uses that hook to switch its slot images from the entry's extra data.
 */
#include "items/display/item_dispenser_display_entry_widget.h"

#include "content/sprites/sprite_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/display/item_dispenser_display_data.h"
#include "items/display/item_vis_data_widget.h"
#include "meta/gear/gear_data.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(ItemDispenserDisplayEntryWidget) {
    QUOR_FIELDS(m_VisWidget, m_QuantityText, m_Button);
}

QUOR_REGISTER(GenericGearDisplayEntryWidget) {
    QUOR_FIELDS(m_AnyImage, m_GearTypeImages);
}

void ItemDispenserDisplayEntryWidget::Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                            PressCallbackType when) {
    SetupWithCustomOnClick(entry, OnClickDelegate(&ItemDispenserDisplayEntryWidget::OpenTooltip), when);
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
    // Without a callback the button is disabled, which is how SetupWithNoClick works; the press
    // moment it passes then has no effect.
    m_Button->SetEnabled(static_cast<bool>(m_OnClick));
    // Bound to OnPressed and not to the caller's callback, so the next set-up can unregister the
    // same action whatever m_OnClick holds by then.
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

// Needs a widget that has been set up, as the tooltip data comes from its entry. Being static, it
// can be passed as an OnClickDelegate.
void ItemDispenserDisplayEntryWidget::OpenTooltip(const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(
        New<TooltipMenuData>(widget->GetTransform(), widget->Entry()->TooltipData, false));
}

void GenericGearDisplayEntryWidget::OnSetup() {
    const Ref<Object>& extra = Entry()->ExtraData;
    if (!extra)
        throw engine::InvalidOperationException(
            "ExtraData is null! That is not allowed for this widget! GenericGearDisplayEntryWidget");
    const auto gear = Cast<GearDisplayExtraData>(extra);
    if (!gear)
        throw engine::InvalidOperationException("Expected GearSlot / GearRarityData, received: " +
                                                extra->GetType().Name());
    // None means that the row accepted any slot, so the single "any" image replaces the images of
    // the slots.
    const bool anySlot = gear->Slot == GearSlot::None;
    if (m_AnyImage) {
        m_AnyImage->GetSceneObject()->SetActive(anySlot);
        if (anySlot) SpriteUtil::SetImageSprite(m_AnyImage, GearSlotDB::GetEmptyIconSpriteName(GearSlot::None));
    }
    for (size_t index = 0; index < m_GearTypeImages.size(); ++index) {
        const Ref<engine::Image>& image = m_GearTypeImages[index];
        if (!image) continue;
        // The list position is the slot's number: for slot number 2, only the image at index 2 is
        // active. The others are switched off explicitly, because a reused widget may still show
        // an earlier slot. Empty places are allowed and keep the numbering intact.
        const bool shown = !anySlot && index == static_cast<size_t>(gear->Slot);
        image->GetSceneObject()->SetActive(shown);
        if (shown) SpriteUtil::SetImageSprite(image, GearSlotDB::GetEmptyIconSpriteName(gear->Slot));
    }
}
