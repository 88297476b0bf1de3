/*
 * Registers the ad key row type and its table, and finds the rows that code refers to by their
 * fixed ids. Each getter looks its row up anew and keeps no copy.
 */
#include "store/ads/ad_key_data.h"

#include "data/tables/db_base.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AdKeyData) {
    QUOR_FIELDS(m_Placement);
}
QUOR_REGISTER(AdKeyDB) {
    type.Mark(DatabaseSourceAttribute{"KeyData_AdKey.xlsx"});
}

Ref<AdKeyData> AdKeyData::LuckyWheel() {
    return AdKeyDB::GetOrDefault(LuckyWheelID);
}

Ref<AdKeyData> AdKeyData::Revive() {
    return AdKeyDB::GetOrDefault(ReviveID);
}

Ref<AdKeyData> AdKeyData::Calendar() {
    return AdKeyDB::GetOrDefault(CalendarID);
}

Ref<AdKeyData> AdKeyData::Master() {
    return AdKeyDB::GetOrDefault(MasterID);
}

Ref<AdKeyData> AdKeyData::Reshuffle() {
    return AdKeyDB::GetOrDefault(ReshuffleID);
}
