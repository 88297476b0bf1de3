/*
 * Reads a score as the number of the item's own ID that the account's inventory holds, or 0
 * without an inventory.
 */
#include "items/keys/points_data.h"

#include "account/account_inventory.h"
#include "engine/reflect/register.h"

QUOR_ENUM(IPointsData::Calculation, Additive, Max);
QUOR_REGISTER(PointsData) {}

int32_t PointsData::GetPointsAmount() const {
    const auto inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(m_ID) : 0;
}
