#include "store/ads/ad_key_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(AdKeyData) {}
QUOR_REGISTER(AdKeyDB) {}

Ref<AdKeyData> AdKeyData::Master() {
    return AdKeyDB::GetOrDefault(MasterID);
}
