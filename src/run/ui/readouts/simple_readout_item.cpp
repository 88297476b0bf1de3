/*
 * Draws an item once in Setup, then rewrites its quantity when an inventory message reports a
 * change to that item. The number is read from the account's inventory each time, not added up
 * from the transactions. Messages arrive only between OnEnable and OnDisable.
 */
#include "run/ui/readouts/simple_readout_item.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_REGISTER(SimpleReadoutItem) {
    QUOR_FIELDS(m_Quantity, m_Icon, m_TooltipButton);
}

void SimpleReadoutItem::Setup(const Ref<ItemData>& item) {
    m_Data = item;
    // Without an item the old icon and number stay as they are, while the tooltip button is still
    // handed the null.
    if (item) SpriteUtil::SetImageSprite(m_Icon, item->PrimaryImageRaw());
    UpdateQuantityText();
    if (m_TooltipButton) m_TooltipButton->SetTooltipData(item);
}

void SimpleReadoutItem::UpdateQuantityText() {
    if (m_Data && m_Quantity)
        m_Quantity->SetText(std::to_string(QuorAccount::Inventory()->GetKeyQuantity(m_Data->ID())));
}

void SimpleReadoutItem::OnEnable() {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &SimpleReadoutItem::OnInventoryUpdated));
}

void SimpleReadoutItem::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &SimpleReadoutItem::OnInventoryUpdated));
}

void SimpleReadoutItem::OnInventoryUpdated(const InventoryTransaction& transaction) {
    // The transaction serves only as a filter: a delta of 0 for this item leaves the text alone.
    if (m_Data && transaction.Delta.Quantity(m_Data->ID()) != 0) UpdateQuantityText();
}
