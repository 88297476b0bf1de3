/*
 * Gives code access by name to rows of the account property table: each static getter passes a
 * fixed ID to the private Named, which asks AccountPropertyDB for the row. The getters keep no
 * result, so the table is asked again at every call. A row carries an enabled flag and two floats.
 */
#pragma once

#include "data/tables/data_table.h"

/// A counter of something that the player does.
class AccountPropertyData : public DataBin {
    QUOR_TYPE(AccountPropertyData);

public:
    // The string is the row's ID in the table. Nothing ties the two together at compile time, so
    // whoever renames a row must change the string here as well.
    static Ref<AccountPropertyData> DailyLogin() { return Named("DailyLogin"); }
    static Ref<AccountPropertyData> RunStart() { return Named("RunStart"); }
    static Ref<AccountPropertyData> RoomClear() { return Named("RoomClear"); }
    static Ref<AccountPropertyData> Hits() { return Named("Hits"); }
    static Ref<AccountPropertyData> Kills() { return Named("Kills"); }
    static Ref<AccountPropertyData> RunComplete() { return Named("RunComplete"); }
    static Ref<AccountPropertyData> AbilityAcquired() { return Named("AbilityAcquired"); }
    static Ref<AccountPropertyData> Transaction() { return Named("Transaction"); }
    static Ref<AccountPropertyData> NpcItemAcquired() { return Named("NpcItemAcquired"); }
    static Ref<AccountPropertyData> UpgradeGear() { return Named("UpgradeGear"); }
    static Ref<AccountPropertyData> FuseGear() { return Named("FuseGear"); }
    static Ref<AccountPropertyData> EquipGear() { return Named("EquipGear"); }
    static Ref<AccountPropertyData> DismantleGear() { return Named("DismantleGear"); }
    static Ref<AccountPropertyData> CollectGear() { return Named("CollectGear"); }
    static Ref<AccountPropertyData> OutfitUnlock() { return Named("OutfitUnlock"); }
    static Ref<AccountPropertyData> OutfitUpgrade() { return Named("OutfitUpgrade"); }
    static Ref<AccountPropertyData> TalentCollect() { return Named("TalentCollect"); }
    static Ref<AccountPropertyData> TalentUpgrade() { return Named("TalentUpgrade"); }
    static Ref<AccountPropertyData> RewardSequence() { return Named("RewardSequence"); }
    static Ref<AccountPropertyData> DailyDashComplete() { return Named("DailyDashComplete"); }
    static Ref<AccountPropertyData> WorkshopCollect() { return Named("WorkshopCollect"); }
    static Ref<AccountPropertyData> StorePurchase() { return Named("StorePurchase"); }
    static Ref<AccountPropertyData> ConsumbleUse() { return Named("ConsumbleUse"); }

    /// These two are for the server.
    float BaselineValue() const { return m_BaselineValue; }
    float MaxValue() const { return m_MaxValue; }
    /// A disabled property is neither counted nor reported.
    bool Enabled() const { return m_IsEnabled; }

private:
    static Ref<AccountPropertyData> Named(std::string_view id);
    // Registered as an import method whose argument defaults to true.
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    // The initial values describe a row that sets none of the three fields: enabled, with both
    // floats at 1. The floats are registered with a minimum of 0, so 0 is valid and a negative
    // number is not.
    float m_BaselineValue = 1;
    bool m_IsEnabled = true;
    float m_MaxValue = 1;
};

class AccountPropertyDB : public DataBaseBin<AccountPropertyDB, AccountPropertyData> {};

/// Properties in table order, each with a value.
using AccountPropertyValues = std::vector<std::pair<Ref<AccountPropertyData>, float>>;
