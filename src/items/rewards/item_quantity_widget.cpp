/*
 * Displays the price of something beside the amount the player owns, with a state for affordable
 * or not, a progress slider and a tooltip. An item price goes through SetState, which reads the
 * account inventory, while a store price given as text goes straight to SetVisuals. The widget
 * remembers the item and quantity, so that an inventory message received while it is enabled can
 * redo the same calculation.
 */
#include "items/rewards/item_quantity_widget.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_REGISTER(ItemQuantityWidget) {
    QUOR_FIELDS(m_ItemIcon, m_ItemQuantity, m_OwnedQuantityText, m_Slider, m_CanAfford, m_CantAfford);
}

void ItemQuantityWidget::Setup(const Ref<ItemData>& item, int quantity, std::string displayFormat) {
    m_DisplayFormat = std::move(displayFormat);
    SetState(item, quantity);
}

// A null m_ItemData makes OnInventoryUpdated ignore later changes, since such a price does not
// depend on the inventory. It counts as affordable and has no icon, owned amount or tooltip.
void ItemQuantityWidget::Setup(const std::string& iapCost, std::string displayFormat) {
    m_DisplayFormat = std::move(displayFormat);
    m_ItemData = nullptr;
    m_Quantity = 0;
    SetVisuals({}, iapCost, {}, true, 0, nullptr);
}

// Needs a non-null item and an existing account inventory, as both are used unchecked.
void ItemQuantityWidget::SetState(const Ref<ItemData>& item, int quantity) {
    m_ItemData = item;
    m_Quantity = quantity;
    const int held = QuorAccount::Inventory()->GetKeyQuantity(item->ID());
    // Holding 3 of 12 gives 0.25, and 30 of 12 gives 2.5, as nothing is capped here. A quantity
    // below 1 gives 0 and avoids dividing by zero.
    const float fraction = quantity < 1 ? 0 : static_cast<float>(held) / static_cast<float>(quantity);
    SetVisuals(item->PrimaryImageRaw(), std::to_string(quantity), std::to_string(held), held >= quantity, fraction,
               item);
}

void ItemQuantityWidget::SetVisuals(const std::string& imageID, const std::string& itemQuantity,
                                    const std::string& ownedQuantity, bool canAfford, float sliderValue,
                                    const Ref<ITooltipData>& tooltip) {
    // Built on first use because the display format arrives only with Setup, which must therefore
    // store it before this call.
    if (!m_NeededText) m_NeededText.emplace(m_ItemQuantity, m_DisplayFormat);
    if (!m_OwnedText) m_OwnedText.emplace(m_OwnedQuantityText, m_DisplayFormat);
    if (m_ItemIcon) {
        m_ItemIcon->GetSceneObject()->SetActive(!imageID.empty());
        SpriteUtil::SetImageSprite(m_ItemIcon, imageID);
        if (imageID.empty()) m_NeededText->SetAlignment(engine::TextAnchor::MiddleCenter);
    }
    m_NeededText->SetQuantity(itemQuantity);
    m_OwnedText->SetQuantity(ownedQuantity);
    m_ActiveState.SetState(canAfford ? CanAfford::Yes : CanAfford::No);
    if (m_Slider) m_Slider->SetValue(sliderValue);
    // The call also fills m_TooltipButton, so it has to come before the field is used.
    if (GetTooltipButton()) m_TooltipButton->SetTooltipData(tooltip);
}

// Caches the component once found; while there is none, each call searches again.
const Ref<TooltipButtonBase>& ItemQuantityWidget::GetTooltipButton() {
    if (!m_TooltipButton) m_TooltipButton = GetComponent<TooltipButtonBase>();
    return m_TooltipButton;
}

void ItemQuantityWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_CanAfford, m_CantAfford});
}

void ItemQuantityWidget::Awake() {
    m_ActiveState.InitializeState(CanAfford::Yes, m_CanAfford, GetSceneObject());
    m_ActiveState.InitializeState(CanAfford::No, m_CantAfford, GetSceneObject());
}

void ItemQuantityWidget::OnEnable() {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &ItemQuantityWidget::OnInventoryUpdated));
}

// Undoes OnEnable with the same message type and method, so changes made while the widget is
// disabled are not heard.
void ItemQuantityWidget::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &ItemQuantityWidget::OnInventoryUpdated));
    m_ActiveState.Stop();
}

// Skips transactions that do not touch the shown item, and reuses the stored quantity because only
// the held amount can have changed.
void ItemQuantityWidget::OnInventoryUpdated(const InventoryTransaction& transaction) {
    if (m_ItemData && transaction.Delta.contains(m_ItemData->ID())) SetState(m_ItemData, m_Quantity);
}
