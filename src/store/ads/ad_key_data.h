#pragma once

#include <array>
#include <string_view>

#include "items/keys/key_data.h"

/// A key that a rewarded ad spends: each ad placement has its own, and a dispenser that an ad pays for costs one.
class AdKeyData : public KeyData {
    QUOR_TYPE(AdKeyData);

public:
    static constexpr const char* LuckyWheelID = "AdKey_LuckyWheel";
    static constexpr const char* ReviveID = "AdKey_Revive";
    static constexpr const char* CalendarID = "AdKey_Calendar";
    static constexpr const char* MasterID = "AdKey_Master";
    static constexpr const char* ReshuffleID = "AdKey_Reshuffle";

    // Each is none without its row.
    static Ref<AdKeyData> LuckyWheel();
    static Ref<AdKeyData> Revive();
    static Ref<AdKeyData> Calendar();
    static Ref<AdKeyData> Master();
    static Ref<AdKeyData> Reshuffle();

    /// The ad network's placement of the videos that this key pays for.
    const std::string& Placement() const { return m_Placement; }

private:
    std::string m_Placement;
};

class AdKeyDB : public KeyDBBase<AdKeyDB, AdKeyData>, public virtual IDataValidate {
public:
    static constexpr std::array<std::string_view, 5> VALIDATE_ADKEY_IDS_EXIST = {
        AdKeyData::LuckyWheelID, AdKeyData::CalendarID, AdKeyData::MasterID, AdKeyData::ReviveID,
        AdKeyData::ReshuffleID};

    std::string OnDataValidate() override { return ValidateIDsExist(VALIDATE_ADKEY_IDS_EXIST); }
};
