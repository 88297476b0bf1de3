#pragma once

#include "items/keys/key_data.h"

/// A key that a rewarded ad spends: each ad placement has its own, and a dispenser that an ad pays for costs one.
class AdKeyData : public KeyData {
    QUOR_TYPE(AdKeyData);

public:
    static constexpr const char* MasterID = "AdKey_Master";

    /// The master NPC's key; none without the row.
    static Ref<AdKeyData> Master();
};

class AdKeyDB : public KeyDBBase<AdKeyDB, AdKeyData> {};
