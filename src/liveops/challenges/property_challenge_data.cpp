/*
 * Registers the columns that task and achievement challenge rows share, marking which of them must
 * name a row of another table or a localization key, and looks up the reward's dispenser by its ID
 * at each call.
 */
#include "liveops/challenges/property_challenge_data.h"

#include "account/account_property_data.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"

using namespace Data::Validate;

QUOR_REGISTER(PropertyChallengeData) {
    QUOR_FIELDS(m_SetID);
    QUOR_FIELD(m_PlayerProperty).Mark(String::ForeignKey<AccountPropertyDB>());
    QUOR_FIELDS(m_ModifyType, m_TargetValue);
    QUOR_FIELD(m_RewardDispenserID).Mark(String::ForeignKey<ItemDispenserDB>());
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ToastLoc).Mark(LocUtil::LocKeyAttribute{});
}

Ref<ItemDispenserData> PropertyChallengeData::Dispenser() const {
    return ItemDispenserDB::Get(m_RewardDispenserID);
}
